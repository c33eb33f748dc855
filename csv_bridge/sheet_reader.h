// Reads a sheet as spreadsheets write CSV: rows of cells separated by commas,
// a cell between double quotes when it holds a comma, a quote (doubled) or a
// line break. A UTF-8 byte-order mark at the start is dropped; CR LF, LF and
// a bare CR all end a row, and a last row without a line end is a row. A line
// with nothing on it is no row (as spreadsheet readers take it). The bytes of
// a cell are given as they stand: nothing is trimmed or translated.
//
// Memory stays that of one row, whatever the size of the sheet: a row of
// more cells or a cell of more bytes than the limits allow is refused where
// it is met, before it is held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace korvinex::csv {

struct SheetLimits {
  int cells = 40;                 // cells in a row
  size_t cellBytes = 32760;       // bytes held of one cell
  size_t cellBytesShown = 32760;  // the limit the refusal names
};

class SheetReader {
 public:
  // Fills BUFFER with up to SIZE bytes of the sheet; 0 at its end.
  using Source = std::function<size_t(char* buffer, size_t size)>;

  // NAME is how refusals name the sheet.
  SheetReader(std::string name, Source source, SheetLimits limits);

  // The next row into CELLS (reusing their memory); false after the last.
  // A malformed sheet (text after a closing quote, a quoted cell that never
  // ends) and a row or cell over the limits throw Refusal, naming the row
  // and column.
  bool next(std::vector<std::string>& cells);

  // The line of the sheet on which the row last given begins, from 1: the
  // row number a spreadsheet shows (blank lines and line breaks inside
  // cells counted).
  int64_t row() const { return rowLine_; }

 private:
  enum class State { RowStart, CellStart, Bare, Quoted, QuotedQuote };

  bool fill();
  void startCell(std::vector<std::string>& cells);
  void append(std::vector<std::string>& cells, const char* from, size_t size);
  [[noreturn]] void refuseCell(std::string_view text) const;

  std::string name_;
  Source source_;
  SheetLimits limits_;
  std::vector<char> buffer_;
  size_t pos_ = 0;
  size_t end_ = 0;
  bool started_ = false;  // the byte-order mark has been looked for
  bool ended_ = false;
  State state_ = State::RowStart;
  bool lfEndsCr_ = false;    // an LF next belongs to the CR before it
  bool crInQuotes_ = false;  // the last byte inside quotes was a CR
  int64_t line_ = 1;
  int64_t rowLine_ = 0;
  int used_ = 0;  // cells of the row so far
};

// A sheet on disk: it must be a regular file (a device, a pipe or a folder is
// refused before a byte is read). Throws Refusal when it cannot be opened.
class SheetFile {
 public:
  explicit SheetFile(std::string_view name);
  ~SheetFile();
  SheetFile(const SheetFile&) = delete;
  SheetFile& operator=(const SheetFile&) = delete;
  // A source that reads the file from its start.
  SheetReader::Source source();

 private:
  std::string name_;
  int fd_ = -1;
};

}  // namespace korvinex::csv
