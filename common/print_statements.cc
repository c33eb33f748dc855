/*
 * Turns print requests into bytes for one destination and tracks the column where the next
 * character lands. Text, numbers, formatted output and TAB blanks all pass through text(), which
 * reads the column, hands the bytes to the subclass's emit() and then stores the new column. The
 * stored count can be stale, so each subclass overrides currentColumn() to decide whether it still
 * holds. In utf-8 the text of the last line is kept and measured only at the next request for the
 * column.
 */
#include "common/print_statements.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "common/charset.h"
#include "common/console.h"
#include "common/number_text.h"
#include "common/printer.h"
#include "common/record_file.h"
#include "common/terminal.h"

namespace korvinex {

void PrintStatements::text(std::string_view s) {
  if (s.empty()) return;
  // The column counts the cells the characters take.
  int column = currentColumn();
  if (!utf8Charset()) {
    for (char ch : s) {
      if (ch == '\r' || ch == '\n')
        column = 1;
      else
        ++column;
    }
    emit(s);
    column_ = column;
    return;
  }
  // In utf-8 the cells after the last line end are counted when a column is
  // asked for: a report line ended by the next statement is never measured.
  size_t lastLine = 0;
  if (std::memchr(s.data(), '\r', s.size()) != nullptr ||
      std::memchr(s.data(), '\n', s.size()) != nullptr) {
    // A line end is known to be present, so the walk back stops before index 0. For "|\r\n" and
    // one three-byte, two-cell character, lastLine becomes 3, the column restarts at 1 and later
    // measures as 3.
    lastLine = s.size();
    while (s[lastLine - 1] != '\r' && s[lastLine - 1] != '\n') --lastLine;
  }
  column = lastLine > 0 ? 1 : column;
  // The column has to be read before this call: emitting may open a print job, and the count left
  // by the last job would then pass as current.
  emit(s);
  column_ = column;
  uncounted_.assign(s.substr(lastLine));
}

int PrintStatements::currentColumn() const {
  if (!uncounted_.empty()) {
    // Cleared once added, or the next call would count the same cells twice.
    column_ += static_cast<int>(displayWidth(uncounted_));
    uncounted_.clear();
  }
  return column_;
}

void PrintStatements::number(double v, AfterNumber after) {
  text(displayNumberText(v, after == AfterNumber::MoreItems));
}

void PrintStatements::formatted(std::string_view format,
                                std::initializer_list<FormatValue> values) {
  text(formatValues(format, values, FormatTarget::Display));
}

void PrintStatements::formatted(std::string_view format, std::span<const FormatValue> values) {
  text(formatValues(format, values, FormatTarget::Display));
}

void PrintStatements::tab(int column) {
  if (column < 1) column = 1;
  // From column 3, tab(10) writes seven blanks; from column 11, tab(5) ends the line and writes
  // four. At the requested column nothing is sent.
  if (currentColumn() > column) newLine();
  int now = currentColumn();
  if (now < column) text(std::string(column - now, ' '));
}

void PrintStatements::newLine() {
  emitLineEnd();
  column_ = 1;
  uncounted_.clear();
}

namespace {

class ScreenPrint : public PrintStatements {
 public:
  ScreenPrint(ScreenModel& model, Terminal& terminal) : model_(model), terminal_(terminal) {}

 protected:
  void emit(std::string_view bytes) override {
    teletypeText(model_, bytes, terminal_);
    terminal_.refresh(model_, false);
  }
  void emitLineEnd() override { emit("\r\n"); }
  // The model counts columns from 0. The cap makes a cursor at or beyond the right edge report
  // kColumns.
  int currentColumn() const override { return std::min(model_.cursorColumn, kColumns - 1) + 1; }

 private:
  ScreenModel& model_;
  Terminal& terminal_;
};

// Every print job starts at column 1, whatever the last job left.
class PrinterPrint : public PrintStatements {
 protected:
  void emit(std::string_view bytes) override { printerWrite(bytes); }
  void emitLineEnd() override { printerWrite("\r\n"); }
  int currentColumn() const override {
    return printerJobOpen() ? PrintStatements::currentColumn() : 1;
  }
};

// Every file created or opened on the channel starts at column 1, whatever
// the last file on it left.
class FilePrint : public PrintStatements {
 public:
  explicit FilePrint(int channel) : channel_(channel) {}

 protected:
  void emit(std::string_view bytes) override {
    writeRaw(channel_, bytes);
    // Ties the count to this opening of the channel; once the channel's value differs,
    // currentColumn() answers 1 and the next text() overwrites the old count.
    opening_ = channelOpening(channel_);
  }
  void emitLineEnd() override { emit("\r\n"); }
  int currentColumn() const override {
    return opening_ == channelOpening(channel_) ? PrintStatements::currentColumn() : 1;
  }

 private:
  int channel_;
  uint64_t opening_ = 0;
};

}  // namespace

std::unique_ptr<PrintStatements> screenPrintStatements(ScreenModel& model, Terminal& terminal) {
  return std::make_unique<ScreenPrint>(model, terminal);
}

std::unique_ptr<PrintStatements> printerPrintStatements() {
  return std::make_unique<PrinterPrint>();
}

std::unique_ptr<PrintStatements> filePrintStatements(int channel) {
  return std::make_unique<FilePrint>(channel);
}

}  // namespace korvinex
