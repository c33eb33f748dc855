// The ordinary print statements: text, numbers with their blanks, TAB, line
// ends and formatted output, to the screen (as teletype output at the
// cursor), the printer or a disk file, each destination counting its own
// columns.
#pragma once

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "common/format.h"

namespace korvinex {

class ScreenModel;
class Terminal;

// Ordinary print statements to one destination (the screen, the printer or
// a disk file, each with its own column count): text, numbers with their
// blanks, TAB, line ends, and formatted output.
// Control characters in a text are sent as they are; CR and LF start the
// column count again.
// What follows a printed number on its line: more items (a blank after it)
// or nothing.
enum class AfterNumber { MoreItems, LastItem };

class PrintStatements {
 public:
  virtual ~PrintStatements() = default;
  void text(std::string_view s);
  // A number with its leading blank (or minus sign) and, when more items
  // follow on the line, a blank after it.
  void number(double v, AfterNumber after);
  // Formatted output (format.h, display form); no line end.
  void formatted(std::string_view format, std::initializer_list<FormatValue> values);
  void formatted(std::string_view format, std::span<const FormatValue> values);
  // TAB(n): blanks up to column n, so that the next character lands in screen
  // column n-1; a column already passed starts a new line first.
  void tab(int column);
  void newLine();
  // A text and the line end after it, so that the next text starts on the
  // next line: how the dialogues print their fixed lines.
  void textLine(std::string_view s) {
    text(s);
    newLine();
  }
  // From 1 after each line end. On the screen it follows the cursor, so a
  // moveCursor or a wrap at column 80 is counted as the screen shows it.
  int column() const { return currentColumn(); }

 protected:
  virtual void emit(std::string_view bytes) = 0;  // the destination
  virtual void emitLineEnd() = 0;
  virtual int currentColumn() const;

 private:
  mutable int column_ = 1;
  // utf-8: the text after column_ whose cells are not counted yet.
  mutable std::string uncounted_;
};

// The destinations (Console::screen, printer and file hand them out).
std::unique_ptr<PrintStatements> screenPrintStatements(ScreenModel& model, Terminal& terminal);
std::unique_ptr<PrintStatements> printerPrintStatements();
// Into a disk file open on CHANNEL (record_file.h).
std::unique_ptr<PrintStatements> filePrintStatements(int channel);

}  // namespace korvinex
