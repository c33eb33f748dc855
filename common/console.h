// The 80x25 screen model and every console operation the programs use:
// cursor, clears, direct writes with an attribute, frames, save/restore and
// the reveal animation (reveal.h), the prompt bar, keys and line input,
// pauses, the printer status, and the ordinary print statements
// (print_statements.h) to the screen, the printer or a disk file.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/print_statements.h"
#include "common/reveal.h"
#include "common/terminal.h"

namespace korvinex {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
// The row of the prompt bar, where the questions are asked.
inline constexpr int kBarRow = 23;
// How long a message stands on the screen before the dialogue goes on.
inline constexpr int kMessagePauseMs = 2000;

// PC key codes as readKey returns them.
inline constexpr int kKeyCtrlC = 3;
inline constexpr int kKeyBackspace = 8;
inline constexpr int kKeyReturn = 13;
inline constexpr int kKeyEscape = 27;

// The right half of a wide character: the cell holds nothing of its own.
inline constexpr char32_t kRightHalf = 0x110000;

// The cells of the screen and the cursor. A cell holds a character of the
// character set in use (charset.h) and an attribute byte: in cp437 the PC
// byte, in utf-8 the code point shown, a wide character in two cells (the
// second kRightHalf), a combining mark over the cell it follows.
class ScreenModel {
 public:
  struct Cell {
    char32_t character = ' ';
    uint8_t attribute = 7;
    char32_t mark = 0;  // utf-8: a combining mark shown over the character, or 0
  };
  Cell& at(int row, int column) { return cells_[row * kColumns + column]; }
  const Cell& at(int row, int column) const { return cells_[row * kColumns + column]; }
  // What the cell shows, as Unicode (a control byte as its PC symbol, 0 as a
  // blank, kRightHalf as it is).
  static char32_t glyphOf(const Cell& cell);
  // The cell's character for a PC byte of the program's own texts (frames,
  // the full block).
  static char32_t characterOfPcByte(uint8_t byte);
  // Writes a character WIDTH cells wide (1 or 2) at ROW, COLUMN in the
  // attribute (kKeepAttribute: the cell's own), so that no half of a wide
  // character is left standing beside it; a wide one needs COLUMN + 1 on
  // the row.
  static constexpr int kKeepAttribute = -1;
  void write(int row, int column, char32_t character, int attribute, int width = 1);
  int cursorRow = 0;
  int cursorColumn = 0;

 private:
  std::array<Cell, kRows * kColumns> cells_{};
};

// Teletype output of TEXT at the cursor, as the BIOS does it: BEL sounds,
// BS, CR and LF move the cursor, every other character is written over the
// cell keeping its attribute, column 80 wraps, the line after row 24 scrolls
// the screen up.
void teletypeText(ScreenModel& m, std::string_view text, Terminal& terminal);

// How far a line answer may run: up to the screen's last cell, or on past
// it, the screen scrolling up as the answer is typed.
enum class LineRoom { BeforeLastCell, ScrollsScreen };

class Console {
 public:
  explicit Console(std::unique_ptr<Terminal> terminal, std::string_view program);
  ~Console();

  // --- Screen ---
  void initVideo();
  void moveCursor(int row, int column);
  int getCursor() const;  // row*256 + column
  int cursorRow() const;
  int cursorColumn() const;
  void clearScreen();
  void clearToLineEnd();
  void clearBelow();
  void printAttr(std::string_view text, uint8_t attribute);
  void printNormal(std::string_view text);
  void printBlink(std::string_view text);
  void setBoxChars(std::string_view six);
  void drawBox(int top, int left, int height, int width, uint8_t attribute);
  static uint8_t makeAttr(int blink, int bright, int foreground, int background);
  // The video mode: always 3 (80x25 colour text) on Linux.
  int videoMode() const { return 3; }
  std::string saveScreen() const;
  // 0, or (0xFF << 8 | saved mode) when the saved mode does not fit mode 3.
  int restoreScreen(std::string_view saved);
  std::string saveRegion(int top, int left, int rows, int columns) const;
  void setRevealColours(const std::array<uint8_t, 7>& colours);
  // The animated redisplay of a saved region; ends on exactly the saved
  // picture and returns 0, or returns the saved mode and draws nothing when
  // it does not fit mode 3.
  int revealRegion(std::string_view saved, const RevealSteps& steps);
  static std::string centerText(std::string_view text, std::string_view fill, int width);

  // --- Keyboard, timing, printer ---
  void flushKeyboard();
  // A key typed while the program was busy is waiting (the ESC poll of long
  // output). Never waits.
  bool keyWaiting();
  // A long job's look at the keyboard between blocks of work, asking
  // nothing: a Ctrl-C typed meanwhile acts here on the script terminal, as
  // the signal does at once on a real one. Keys typed ahead stay.
  void lookForBreak();
  // For loops that only a key can end (the welcome loop): any pending key
  // counts; on a finished key script the program ends with status 3.
  bool anyKeyPending();
  // Waits for a key; echoes printable keys (32 and above) at the cursor in the
  // cell's colours; an extended key returns its scan code, not echoed; a
  // character beyond ASCII in utf-8 returns its characterKey (charset.h).
  // Ctrl-C ends the program with status 130, or when refused marks the break
  // and returns 3.
  int readKey();
  bool lastKeyExtended() const;
  struct Keys {
    std::string text;  // the keys' bytes (a character key's UTF-8)
    int last = 0;
  };
  Keys readKeys(int n);
  // After an answer of a fixed number of keys under a "+RETURN" bar: a
  // RETURN typed as the very next key only closes that answer, and the
  // read that gets it drops it.
  void allowClosingReturn();
  // The key of a one-key answer, the keyboard flushed first: its code (ESC is
  // 27, a refused Ctrl-C 3), or 0 for an extended key. An extended key
  // answers no question: its scan code may be a letter's (Insert is "R", F7
  // "A").
  int readChoiceKey();
  void beep();
  void initTimer();
  void delayMs(int ms);
  int printerStatus(int printer);
  bool printerReady(int printer);
  // The DOS line input at the cursor: at most 254 bytes (characters in
  // cp437; in utf-8 a character takes its UTF-8 bytes), and with
  // LineRoom::BeforeLastCell no more than fit before the screen's last cell,
  // so that an answer never scrolls the screen (the bell for more); with
  // LineRoom::ScrollsScreen, for an answer on a page that is drawn anew
  // afterwards (the values of data entry), the screen scrolls up a row
  // whenever the echo fills the bottom row, as DOS does. Echo, BACKSPACE,
  // ESC clears the line typed so far, RETURN ends and leaves the cursor
  // after the text. A refused Ctrl-C returns at once with what was typed
  // (breakPending tells).
  std::string readLineInput(LineRoom room = LineRoom::BeforeLastCell);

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
  // While paper pauses are on (PaperPauses), a question that waits for the
  // user delivers what an open print job holds first (deliverPrinterOutput):
  // the printer has every line before the user changes the paper.
  void setPaperPauses(bool on);
  bool paperPauses() const;
  PrintStatements& screen();
  PrintStatements& printer();
  // Print statements into a disk file open on the channel (record_file.h).
  PrintStatements& file(int channel);

  // --- Program life ---
  // Ctrl-C: ends the program (status 130) unless refused (KORVINE4), then it
  // only marks a break that breakPending reports and clears.
  void setBreakRefused(bool refused);
  bool breakPending();
  // KORVINE4: a refused break that interrupts readKeys or readLineInput (or
  // came while the program worked) is taken and GUARD called; it tells the
  // user and returns true to have the question asked again — the screen as
  // the read found it, what was typed dropped, the bell — or false to end the
  // read as without a guard (key 3, or the line so far), the break taken.
  // Reads inside the guard are not guarded. An empty guard removes it.
  void setBreakGuard(std::function<bool()> guard);
  // Hands the terminal to a child (the DOS escape) and redraws afterwards.
  void suspend();
  void resume();
  // Last snapshot; End restores the terminal, Chain hands it over to the next
  // program (screen kept up, keys read ahead passed on in the environment).
  // After a failed exec, resume() takes the terminal back. Runs once per
  // reason; the destructor and exit() finish with End if nobody did.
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
bool hasConsole();

// The print statements to the running program's screen, through which the
// dialogues print their lines: console().screen().
inline PrintStatements& screen() { return console().screen(); }

// Paper pauses on for a report or labels run to the printer: each question
// asked meanwhile is a pause at which the printed output is delivered. Off
// (PaperPauses(false)) for the questions that belong to what is being
// printed, such as a label's comment: the label stays one job.
class PaperPauses {
 public:
  explicit PaperPauses(bool on = true) : was_(console().paperPauses()) {
    console().setPaperPauses(on);
  }
  ~PaperPauses() { console().setPaperPauses(was_); }
  PaperPauses(const PaperPauses&) = delete;
  PaperPauses& operator=(const PaperPauses&) = delete;

 private:
  bool was_;
};

}  // namespace korvinex
