// Opening, writing, positioning and closing record files on the numbered
// channels (channel.h holds the table and the buffers, record_scan.cc the
// reading, output_replacement.cc the outputs that replace a file).
#include "common/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "common/channel.h"
#include "common/dos_paths.h"
#include "common/job_files.h"
#include "common/number_text.h"

namespace korvinex {

namespace {

using namespace record_layer;

// Room for any number text.
constexpr size_t kNumberTextRoom = 48;

// The free number text of an integer or real item into OUT (kNumberTextRoom
// bytes); returns its length. When the shortest text that gives a real back
// has at most 12 significant digits and the value lies in the plain-decimal
// range, that text is the free format itself (rounding the value to 12
// digits lands on it); this spares the general conversion on the common
// amounts such as 1234.56.
size_t numberTextInto(char* out, const Item& item) {
  if (const auto* integer = std::get_if<int32_t>(&item)) {
    return static_cast<size_t>(std::to_chars(out, out + kNumberTextRoom, *integer).ptr - out);
  }
  double value = std::get<double>(item);
  double magnitude = std::fabs(value);
  // Amounts in cents: when value is exactly the double nearest to c/100 and
  // has at most 12 digits, its text is c/100 itself.
  if (magnitude >= 0.01 && magnitude < 1e9) {
    double cents = std::nearbyint(value * 100);
    if (cents / 100 == value) {
      char* p = out;
      int64_t whole = static_cast<int64_t>(cents);
      if (whole < 0) {
        *p++ = '-';
        whole = -whole;
      }
      p = std::to_chars(p, out + kNumberTextRoom, whole / 100).ptr;
      int fraction = static_cast<int>(whole % 100);
      if (fraction != 0) {
        *p++ = '.';
        *p++ = static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) *p++ = static_cast<char>('0' + fraction % 10);
      }
      return static_cast<size_t>(p - out);
    }
  }
  if (magnitude >= 0.01 && magnitude < 1e12) {
    auto result = std::to_chars(out, out + kNumberTextRoom, value, std::chars_format::fixed);
    if (result.ec == std::errc()) {
      int significant = 0;
      bool leading = true;
      for (const char* p = out; p < result.ptr; ++p) {
        if (*p < '0' || *p > '9') continue;
        if (leading && *p == '0') continue;
        leading = false;
        ++significant;
      }
      if (significant <= 12) return static_cast<size_t>(result.ptr - out);
    }
  }
  std::string text = numberText(value);
  size_t size = std::min(text.size(), kNumberTextRoom);
  std::memcpy(out, text.data(), size);
  return size;
}

}  // namespace

using namespace record_layer;

void openFile(int channel, std::string_view name, int32_t recordLength, int bufferUnits) {
  checkOpenArguments(channel, recordLength, bufferUnits);
  std::string path = channelPath(name);
  int fd = path.empty() ? -1 : diskOpen(path.c_str(), O_RDWR | O_CLOEXEC);
  bool readOnly = false;
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
    // A file the user may read but not write (a read-only file, a read-only
    // disk) can still be sorted, selected and listed; only a write to it
    // fails, and that one is reported.
    fd = diskOpen(path.c_str(), O_RDONLY | O_CLOEXEC);
    readOnly = fd >= 0;
  }
  if (fd < 0) {
    if (channels[channel].endHandler) throw EndOfFile{channel};
    fail("OE");
  }
  attach(channels[channel], fd, std::move(path), recordLength, bufferUnits);
  channels[channel].readOnly = readOnly;
}

void createFile(int channel, std::string_view name, int32_t recordLength, int bufferUnits) {
  checkOpenArguments(channel, recordLength, bufferUnits);
  std::string path = channelPath(name);
  if (path.empty()) fail("ME");
  // The work files are made anew, never through what stands under their
  // name: an old regular file is replaced (a second link to it keeps its
  // bytes), while a symbolic link, a device, a pipe or a folder is refused,
  // so that a link planted under the name never has its target written.
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      lastCode = "ME";
      throw RuntimeError{"ME", std::string(name)};
    }
    ::unlink(path.c_str());
  }
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) fail("ME");
  attach(channels[channel], fd, std::move(path), recordLength, bufferUnits);
}

bool isDataFileOrAbsent(std::string_view name) {
  std::string path = channelPath(name);
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return true;
  return S_ISREG(st.st_mode);
}

void setEndHandler(int channel) {
  checkNumber(channel);
  channels[channel].endHandler = true;
}

void clearEndHandler(int channel) {
  checkNumber(channel);
  channels[channel].endHandler = false;
}

void writeItems(int channel, std::span<const Item> items) {
  Channel& c = openChannel(channel);
  size_t bound = 2;
  for (const Item& item : items) {
    if (const auto* text = std::get_if<std::string>(&item)) {
      checkTextLength(text->size());
      bound += text->size() + 3;
    } else {
      bound += kNumberTextRoom + 1;
    }
  }
  if (c.recordLength == 0 && bound <= c.capacity) {
    // The line is put together in place in the buffer.
    beginWrite(c);
    makeRoom(c, bound);
    char* start = c.buffer.get() + c.pos;
    char* out = start;
    for (size_t i = 0; i < items.size(); ++i) {
      if (i > 0) *out++ = ',';
      if (const auto* text = std::get_if<std::string>(&items[i])) {
        *out++ = '"';
        std::memcpy(out, text->data(), text->size());
        out += text->size();
        *out++ = '"';
      } else {
        out += numberTextInto(out, items[i]);
      }
    }
    *out++ = '\r';
    *out++ = '\n';
    markWritten(c, static_cast<size_t>(out - start));
    return;
  }
  std::string& line = c.line;
  line.clear();
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) line += ',';
    if (const auto* text = std::get_if<std::string>(&items[i])) {
      line += '"';
      line += *text;
      line += '"';
    } else {
      char number[kNumberTextRoom];
      line.append(number, numberTextInto(number, items[i]));
    }
  }
  putLine(c, line);
}

void writeItems(int channel, std::initializer_list<Item> items) {
  writeItems(channel, std::span<const Item>(items.begin(), items.size()));
}

void writeFormatted(int channel, std::string_view format, std::span<const FormatValue> values) {
  Channel& c = openChannel(channel);
  std::string& line = c.line;
  line.clear();
  bool allText = true;
  for (const FormatValue& value : values) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      checkTextLength(text->size());
    } else {
      allText = false;
    }
  }
  if (format == "&" && allText) {
    // The whole-record case: every value whole, one after another.
    for (const FormatValue& value : values) line += std::get<std::string>(value);
  } else {
    try {
      line = formatValues(format, values, FormatTarget::File);
    } catch (const RuntimeError& error) {
      lastCode = error.code;
      throw;
    }
  }
  putLine(c, line);
}

void writeFormatted(int channel, std::string_view format,
                    std::initializer_list<FormatValue> values) {
  writeFormatted(channel, format, std::span<const FormatValue>(values.begin(), values.size()));
}

void writeLine(int channel, std::string_view text) {
  Channel& c = openChannel(channel);
  checkTextLength(text.size());
  putLine(c, text);
}

void writeLineThrough(int channel, std::string_view text) {
  Channel& c = openChannel(channel);
  flush(c);
  const int64_t start = position(c);
  struct stat st;
  const bool sized = ::fstat(c.fd, &st) == 0;
  // Where the data ended (a file being created, or one read or positioned to
  // its end) the line is added; elsewhere it overwrites a record in place.
  const bool adding = c.atEnd || (sized && start >= static_cast<int64_t>(st.st_size));
  const bool unsettled = c.endUnsettled;
  try {
    putLine(c, text);
    flush(c);
  } catch (const RuntimeError& error) {
    if (error.code != "DW" || !adding || c.readOnly) throw;
    // The file ends with its last whole line again; the channel stands there.
    (void)::ftruncate(c.fd, start);
    c.bufferOffset = start;
    c.pos = c.length = 0;
    c.dirtyFrom = c.dirtyTo = 0;
    c.atEnd = true;
    c.endUnsettled = unsettled;
    c.ctrlZAt = -1;
    throw;
  }
}

void writeRaw(int channel, std::string_view bytes) {
  Channel& c = openChannel(channel);
  beginWrite(c);
  put(c, bytes.data(), bytes.size());
}

void seekRecord(int channel, int32_t k) {
  Channel& c = openChannel(channel);
  if (c.recordLength == 0) fail("RU");
  if (c.units > 1) fail("RB");
  if (k < 1) fail("IR");
  flush(c);
  c.bufferOffset = static_cast<int64_t>(k - 1) * c.recordLength;
  c.pos = c.length = 0;
  c.atEnd = c.endUnsettled = c.afterComma = false;
  c.ctrlZAt = -1;
}

int seekAppend(int channel) {
  Channel& c = openChannel(channel);
  flush(c);
  struct stat st;
  if (::fstat(c.fd, &st) != 0) return -1;
  c.bufferOffset = std::max<int64_t>(0, static_cast<int64_t>(st.st_size) - 129);
  c.pos = c.length = 0;
  c.readFrom = true;
  c.afterComma = false;
  while (available(c)) {
    const void* ctrlZ = std::memchr(c.buffer.get() + c.pos, kCtrlZ, c.length - c.pos);
    if (ctrlZ) {
      c.pos = static_cast<const char*>(ctrlZ) - c.buffer.get();
      break;
    }
    c.pos = c.length;
  }
  c.atEnd = true;
  c.endUnsettled = true;
  c.ctrlZAt = c.pos < c.length ? position(c) : -1;
  return 0;
}

void appendAfterLastRecord(int channel) {
  Channel& c = openChannel(channel);
  if (!c.atEnd) return;
  flush(c);
  // Back over the line ends and Ctrl-Z bytes the data ends with, however
  // many, in blocks; the earliest Ctrl-Z among them is where a reader stops.
  const int64_t end = position(c);
  int64_t last = end;  // just after the last byte of the last record
  int64_t firstCtrlZ = -1;
  char block[4096];
  while (last > 0) {
    const int64_t from = std::max<int64_t>(0, last - static_cast<int64_t>(sizeof block));
    const ssize_t got = ::pread(c.fd, block, static_cast<size_t>(last - from), from);
    if (got != last - from) return;  // unreadable: the end stays where it was met
    int64_t i = got;
    while (i > 0 && (block[i - 1] == '\r' || block[i - 1] == '\n' || block[i - 1] == kCtrlZ)) {
      if (block[i - 1] == kCtrlZ) firstCtrlZ = from + i - 1;
      --i;
    }
    last = from + i;
    if (i > 0) break;
  }
  int64_t cut;
  if (last == 0) {
    // No record at all: line ends before the first Ctrl-Z stay as they are.
    if (firstCtrlZ < 0) return;
    cut = firstCtrlZ;
  } else {
    // The last record keeps its own line end (CR LF, a bare LF, or a CR that
    // the first write completes); what follows it is no record.
    char after[2] = {};
    const ssize_t got = ::pread(c.fd, after, std::min<int64_t>(2, end - last), last);
    cut = last;
    if (got >= 1 && after[0] == '\n') cut += 1;
    if (got >= 1 && after[0] == '\r') cut += got == 2 && after[1] == '\n' ? 2 : 1;
  }
  if (cut == end) return;
  c.bufferOffset = cut;
  c.pos = c.length = 0;
  c.endUnsettled = true;
  c.ctrlZAt = cut;  // the first write cuts the file there
}

void closeFile(int channel) {
  checkNumber(channel);
  Channel& c = channels[channel];
  if (!c.open) fail("CU");
  if (!c.finalPath.empty()) {
    // An output is complete only when every byte is written; then, and only
    // then, it takes its name.
    try {
      flush(c);
      putInPlace(c);
    } catch (const RuntimeError&) {
      abandon(c);
      throw;
    }
  }
  int fd = c.fd;
  try {
    flush(c);
  } catch (const RuntimeError&) {
    // The file is closed all the same; the full disk is what gets reported.
    ::close(fd);
    detach(c);
    throw;
  }
  detach(c);
  if (::close(fd) != 0) fail("CE");
}

void deleteFile(int channel) {
  checkNumber(channel);
  Channel& c = channels[channel];
  if (!c.open) fail("DU");
  if (!c.finalPath.empty()) {
    abandon(c);
    return;
  }
  // The buffer is written out as for closeFile, but a refusal loses nothing
  // worth reporting: the file goes at once. A failed deletion is ignored too.
  std::string code = lastCode;
  try {
    flush(c);
  } catch (const RuntimeError&) {
    lastCode = code;
  }
  int fd = c.fd;
  std::string path = c.path;
  struct stat st;
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  detach(c);
  ::close(fd);
  // Whatever else the name denotes (a device opened for reading) stays.
  if (regular) ::unlink(path.c_str());
}

void closeAllFiles() {
  // Outputs their writers did not close are unfinished: they never take
  // their names.
  abandonOutputs();
  bool failed = false;
  RuntimeError first;
  for (int channel = 1; channel <= kChannelCount; ++channel) {
    if (!channels[channel].open) continue;
    try {
      closeFile(channel);
    } catch (const RuntimeError& error) {
      if (!failed) first = error;
      failed = true;
    }
  }
  if (failed) {
    lastCode = first.code;
    throw first;
  }
}

bool channelOpen(int channel) {
  return channel >= 1 && channel <= kChannelCount && channels[channel].open;
}

uint64_t channelOpening(int channel) {
  return channelOpen(channel) ? channels[channel].opening : 0;
}

int freeChannel() {
  for (int channel = kChannelCount; channel >= 1; --channel) {
    if (!channels[channel].open) return channel;
  }
  return 0;
}

int takeChannel() {
  const int channel = freeChannel();
  if (channel == 0) fail("NF");
  return channel;
}

void closeQuietly(int channel) {
  if (!channelOpen(channel)) return;
  try {
    closeFile(channel);
  } catch (const RuntimeError&) {
  }
}

bool openIfPresent(int channel, std::string_view name, int32_t recordLength, int bufferUnits) {
  setEndHandler(channel);
  try {
    openFile(channel, name, recordLength, bufferUnits);
  } catch (const EndOfFile&) {
    clearEndHandler(channel);
    return false;
  }
  return true;
}

EditableFileRead readEditableFile(int channel, std::string_view name,
                                  const std::function<void(int channel)>& read) {
  if (!openIfPresent(channel, name, 0, 1)) return EditableFileRead::Missing;
  try {
    read(channel);
  } catch (const RuntimeError& error) {
    closeQuietly(channel);
    if (!isOverlongText(error)) throw;
    return EditableFileRead::Overlong;
  } catch (...) {
    closeQuietly(channel);
    throw;
  }
  closeQuietly(channel);
  return EditableFileRead::Read;
}

void writeWholeFile(std::string_view name, int bufferUnits,
                    const std::function<void(int channel)>& write) {
  const int channel = takeChannel();
  claimJobFile(name);
  createFile(channel, name, 0, bufferUnits);
  try {
    write(channel);
    closeFile(channel);
  } catch (...) {
    closeQuietly(channel);
    removeFile(name);
    throw;
  }
}

int64_t fileSizeKb(std::string_view name) {
  int64_t total = 0;
  for (const std::string& path :
       matchingFiles(name.substr(0, std::min(name.size(), kMaxNameLength)))) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) total += st.st_size;
  }
  return (total + 1023) / 1024;
}

void removeFile(std::string_view name) {
  std::string path = channelPath(name);
  struct stat st;
  if (!path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    ::unlink(path.c_str());
  }
}

}  // namespace korvinex
