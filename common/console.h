// The 80x25 screen model and every console operation the programs use:
// cursor, clears, direct writes with an attribute, frames, save/restore and
// the reveal animation, the prompt bar, keys and line input, pauses, the
// printer status, and the teletype output of the ordinary print statements,
// which can go to the screen, the printer or a disk file.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "common/format.h"
#include "common/terminal.h"

namespace korvinex {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;

// The cells of the screen (character byte in code page 437, attribute byte)
// and the cursor.
class ScreenModel {
 public:
  struct Cell {
    uint8_t character = ' ';
    uint8_t attribute = 7;
  };
  Cell& at(int row, int column) { return cells_[row * kColumns + column]; }
  const Cell& at(int row, int column) const { return cells_[row * kColumns + column]; }
  int cursorRow = 0;
  int cursorColumn = 0;

 private:
  std::array<Cell, kRows * kColumns> cells_{};
};

// Where the ordinary print statements go. Each keeps its own column count.
enum class PrintTarget { Screen, Printer, File };

// Ordinary print statements to one destination: text, numbers with their
// blanks, TAB, line ends, and formatted output.
class PrintStatements {
 public:
  virtual ~PrintStatements() = default;
  void text(std::string_view s);
  void number(double v, bool moreFollows);
  void formatted(std::string_view format, std::initializer_list<FormatValue> values);
  void formatted(std::string_view format, std::span<const FormatValue> values);
  void tab(int column);  // TAB(n): next character into screen column n-1
  void newLine();
  int column() const { return column_; }  // from 1 after each line end

 protected:
  virtual void emit(std::string_view bytes) = 0;  // the destination
  virtual void emitLineEnd() = 0;

 private:
  int column_ = 1;
};

class Console {
 public:
  explicit Console(std::unique_ptr<Terminal> terminal, std::string_view program);
  ~Console();

  // --- Screen ---
  void initVideo();
  void moveCursor(int row, int column);
  int getCursor() const;  // row*256 + column
  void clearScreen();
  void clearToLineEnd();
  void clearBelow();
  void printAttr(std::string_view text, uint8_t attribute);
  void printNormal(std::string_view text);
  void printBlink(std::string_view text);
  void setBoxChars(std::string_view six);
  void drawBox(int top, int left, int height, int width, uint8_t attribute);
  static uint8_t makeAttr(int blink, int bright, int foreground, int background);
  std::string saveScreen() const;
  int restoreScreen(std::string_view saved);
  std::string saveRegion(int top, int left, int rows, int columns) const;
  void setRevealColours(const std::array<uint8_t, 7>& colours);
  int revealRegion(std::string_view saved, int stepDelay, int trailMode, int stepsPerLayer,
                   int direction, int originRow, int originColumn);
  static std::string centerText(std::string_view text, std::string_view fill, int width);

  // --- Keyboard, timing, printer ---
  void flushKeyboard();
  bool keyWaiting();
  int readKey();  // echoes printable keys; extended: the scan code
  struct Keys {
    std::string text;
    int last = 0;
  };
  Keys readKeys(int n);
  void beep();
  void initTimer();
  void delayMs(int ms);
  int printerStatus(int printer);
  bool printerReady(int printer);
  // The DOS line input at the cursor: at most 254 characters, echo,
  // BACKSPACE, ESC clears the line typed so far, RETURN ends.
  std::string readLineInput();

  // --- Prompt line (bar attribute per program) ---
  void setBarAttribute(uint8_t attribute);
  uint8_t barAttribute() const;
  void promptBar();
  void promptBarReturn();
  void promptBarEsc();
  void rememberCursor();
  void clearFromRemembered();
  void clearBottomLine();

  // --- Print statements ---
  PrintStatements& screen();
  PrintStatements& printer();
  // Print statements into a disk file open on the channel (record_file.h).
  PrintStatements& file(int channel);

  // --- Program life ---
  // Ctrl-C: ends the program (status 130) unless refused (KORVINE4), then it
  // only marks a break that breakPending reports and clears.
  void setBreakRefused(bool refused);
  bool breakPending();
  // Hands the terminal to a child (the DOS escape) and redraws afterwards.
  void suspend();
  void resume();
  // Last snapshot, terminal restored; before a chain or at the end.
  void finish(SnapshotReason reason);
  std::string pendingInput();

  ScreenModel& model();
  Terminal& terminal();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The one console of the running program (set up by programMain).
Console& console();
void setConsole(Console* console);

}  // namespace korvinex
