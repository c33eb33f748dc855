/*
 * Splits the bytes of a CSV sheet into rows of cells with a state machine fed from one buffer.
 * SheetFile opens the sheet and hands out the source; SheetReader::next calls fill when the buffer
 * runs dry and keeps its state in members, so a cell, a doubled quote or a CR LF may be cut
 * between two reads. startCell and append work in the caller's vector, where used_ counts the
 * cells of the current row. The source reads through the SheetFile's descriptor, so the SheetFile
 * must outlive the reader.
 */
#include "csv_bridge/sheet_reader.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <utility>

#include "common/dos_paths.h"
#include "csv_bridge/refusal.h"

namespace korvinex::csv {

namespace {

constexpr size_t kBufferSize = 1 << 20;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool endsBareCell(char c) { return c == ',' || c == '\r' || c == '\n'; }

}  // namespace

SheetReader::SheetReader(std::string name, Source source, SheetLimits limits)
    : name_(std::move(name)), source_(std::move(source)), limits_(limits), buffer_(kBufferSize) {}

bool SheetReader::fill() {
  if (ended_) return false;
  // What is left is kept in front of the new bytes, so that the mark is
  // seen whole however the source hands the bytes out.
  const size_t kept = end_ - pos_;
  std::memmove(buffer_.data(), buffer_.data() + pos_, kept);
  pos_ = 0;
  end_ = kept;
  do {
    const size_t got = source_(buffer_.data() + end_, buffer_.size() - end_);
    if (got == 0) {
      ended_ = true;
      break;
    }
    end_ += got;
  } while (!started_ && end_ < kByteOrderMark.size());
  if (!started_) {
    started_ = true;
    if (std::string_view(buffer_.data(), end_).starts_with(kByteOrderMark))
      pos_ = kByteOrderMark.size();
  }
  // This nests once at most: started_ is now set, so the inner call either gets bytes or ends the
  // sheet.
  if (pos_ == end_ && !ended_) return fill();  // the mark was all there was so far
  return pos_ < end_;
}

void SheetReader::startCell(std::vector<std::string>& cells) {
  if (used_ == limits_.cells) {
    throw Refusal{
        rowMessage(name_, rowLine_, "more than " + std::to_string(limits_.cells) + " columns")};
  }
  // Strings of the previous row are reused. After a row of five cells, a row of three clears the
  // first three, and endRow cuts off the other two.
  if (static_cast<size_t>(used_) < cells.size())
    cells[used_].clear();
  else
    cells.emplace_back();
  ++used_;
}

void SheetReader::append(std::vector<std::string>& cells, const char* from, size_t size) {
  std::string& cell = cells[used_ - 1];
  // Checked before the bytes are added, so a cell that never ends cannot fill the memory.
  if (cell.size() + size > limits_.cellBytes)
    refuseCell("a cell over " + std::to_string(limits_.cellBytesShown) + " bytes");
  cell.append(from, size);
}

void SheetReader::refuseCell(std::string_view text) const {
  throw Refusal{cellMessage(name_, rowLine_, used_, text)};
}

bool SheetReader::next(std::vector<std::string>& cells) {
  const char* data = buffer_.data();
  const auto endRow = [&] {
    cells.resize(used_);
    state_ = State::RowStart;
    return true;
  };
  for (;;) {
    if (pos_ == end_) {
      if (!fill()) {
        // The end of the sheet ends the row it is in.
        switch (state_) {
          case State::RowStart:
            return false;
          case State::Quoted:
            refuseCell("a quoted cell that never ends");
          // A comma has already started its next cell, so a sheet ending in "a," gives two cells,
          // the last one empty.
          case State::CellStart:
          case State::Bare:
          case State::QuotedQuote:
            return endRow();
        }
      }
      data = buffer_.data();
    }
    const char c = data[pos_];
    switch (state_) {
      case State::RowStart:
        // A row is returned at its CR without waiting for what follows; the LF of a CR LF is
        // skipped here and not counted as another line.
        if (lfEndsCr_ && c == '\n') {
          lfEndsCr_ = false;
          ++pos_;
          break;
        }
        lfEndsCr_ = false;
        if (c == '\r' || c == '\n') {  // a blank line
          lfEndsCr_ = c == '\r';
          // Blank lines give no row but are counted, so the row numbers in messages still match
          // the lines of the sheet.
          ++line_;
          ++pos_;
          break;
        }
        // Messages name the line a row starts on, even when quoted line breaks carry it further.
        rowLine_ = line_;
        used_ = 0;
        // The character is not consumed: CellStart looks at it again, so a row that starts with a
        // comma gets an empty first cell.
        startCell(cells);
        state_ = State::CellStart;
        break;
      case State::CellStart:
        if (c == '"') {
          ++pos_;
          state_ = State::Quoted;
          crInQuotes_ = false;
        } else {
          state_ = State::Bare;
        }
        break;
      case State::Bare: {
        // A quote in here is plain text, as only one at the very start of a cell opens quoting.
        size_t stop = pos_;
        while (stop < end_ && !endsBareCell(data[stop])) ++stop;
        append(cells, data + pos_, stop - pos_);
        pos_ = stop;
        // The buffer ended inside the cell; the state stays Bare, and the next bytes are added to
        // the same cell.
        if (stop == end_) break;
        ++pos_;
        if (data[stop] == ',') {
          startCell(cells);
          state_ = State::CellStart;
          break;
        }
        lfEndsCr_ = data[stop] == '\r';
        ++line_;
        return endRow();
      }
      case State::Quoted: {
        // Line breaks inside quotes are counted as lines (CR LF once).
        size_t stop = pos_;
        for (; stop < end_; ++stop) {
          const char b = data[stop];
          if (b == '"') break;
          if (b == '\r' || (b == '\n' && !crInQuotes_)) ++line_;
          crInQuotes_ = b == '\r';
        }
        append(cells, data + pos_, stop - pos_);
        pos_ = stop;
        if (stop < end_) {
          ++pos_;
          state_ = State::QuotedQuote;
        }
        break;
      }
      case State::QuotedQuote:
        if (c == '"') {  // a doubled quote is one quote of the cell
          append(cells, &c, 1);
          ++pos_;
          crInQuotes_ = false;
          state_ = State::Quoted;
        } else if (c == ',') {
          ++pos_;
          startCell(cells);
          state_ = State::CellStart;
        } else if (c == '\r' || c == '\n') {
          ++pos_;
          lfEndsCr_ = c == '\r';
          ++line_;
          return endRow();
        } else {
          refuseCell("text after the closing quote of a cell");
        }
        break;
    }
  }
}

SheetFile::SheetFile(std::string_view name) : name_(name) {
  const std::string path = hostPath(name);
  // Opened without waiting, so that a pipe or a device is seen for what it
  // is before anything is read from it.
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) throw Refusal{std::string(name) + ": cannot open it: " + std::strerror(errno)};
  struct stat st;
  // The open descriptor is tested, not the name, so the file checked is the file read. A
  // constructor that throws runs no destructor, hence the close by hand.
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    throw Refusal{std::string(name) + ": not a regular file"};
  }
}

SheetFile::~SheetFile() {
  if (fd_ >= 0) ::close(fd_);
}

SheetReader::Source SheetFile::source() {
  // Sources of one SheetFile share its read position, so taking a new one rewinds any reader still
  // at work on an earlier one.
  const int fd = fd_;
  ::lseek(fd, 0, SEEK_SET);
  return [fd, name = name_](char* buffer, size_t size) -> size_t {
    for (;;) {
      const ssize_t got = ::read(fd, buffer, size);
      if (got >= 0) return static_cast<size_t>(got);
      // A read interrupted by a signal is tried again; a return of 0 is the end of the file, which
      // fill takes as the end of the sheet.
      if (errno != EINTR) throw Refusal{name + ": cannot read it: " + std::strerror(errno)};
    }
  };
}

}  // namespace korvinex::csv
