#include "common/console.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "common/charset.h"
#include "common/errors.h"
#include "common/printer.h"
#include "common/saved_screen.h"

namespace korvinex {

namespace {

constexpr uint8_t kClearAttribute = 7;
constexpr size_t kLineInputLimit = 254;
// Pauses this long are in the screen log although the script terminal does
// not wait: they are the messages that stay on the screen.
constexpr int kLoggedPauseMs = 500;

Console* theConsole = nullptr;

void lineFeed(ScreenModel& m) {
  if (m.cursorRow < kRows - 1) {
    ++m.cursorRow;
    return;
  }
  for (int r = 1; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) m.at(r - 1, c) = m.at(r, c);
  for (int c = 0; c < kColumns; ++c) m.at(kRows - 1, c) = {' ', kClearAttribute};
}

// A zero-width character goes over the character before the cursor (0
// takes the mark away).
void addMark(ScreenModel& m, int row, int column, char32_t mark) {
  if (column < 0 || column >= kColumns) return;
  ScreenModel::Cell* cell = &m.at(row, column);
  if (cell->character == kRightHalf && column > 0) cell = &m.at(row, column - 1);
  if (cell->mark == 0 || mark == 0) cell->mark = mark;
}

// Teletype output of one character WIDTH cells wide at the cursor, as the
// BIOS does it: the cell keeps its attribute, column 80 wraps, the line
// after row 24 scrolls up; a wide character that does not fit before
// column 80 leaves a blank there and goes on in the next row.
void teletype(ScreenModel& m, char32_t character, Terminal& terminal, int width = 1) {
  switch (character) {
    case 7:
      terminal.bell();
      return;
    case 8:
      if (m.cursorColumn > 0) --m.cursorColumn;
      return;
    case 10:
      lineFeed(m);
      return;
    case 13:
      m.cursorColumn = 0;
      return;
    default:
      break;
  }
  if (width == 0) {
    addMark(m, m.cursorRow, std::min(m.cursorColumn, kColumns) - 1, character);
    return;
  }
  if (m.cursorColumn >= kColumns) {  // a cursor placed past the row by printAttr
    m.cursorColumn = 0;
    lineFeed(m);
  }
  if (width == 2 && m.cursorColumn == kColumns - 1) {
    m.write(m.cursorRow, m.cursorColumn, ' ', ScreenModel::kKeepAttribute);
    m.cursorColumn = 0;
    lineFeed(m);
  }
  m.write(m.cursorRow, m.cursorColumn, character, ScreenModel::kKeepAttribute, width);
  m.cursorColumn += width;
  if (m.cursorColumn >= kColumns) {
    m.cursorColumn = 0;
    lineFeed(m);
  }
}

// Calls each(character, width) for every character of TEXT as the screen
// holds it: in cp437 each byte, in utf-8 each character (a control byte as
// itself, so that the teletype acts on it).
template <typename Each>
void forEachScreenCharacter(std::string_view text, Each&& each) {
  if (!utf8Charset()) {
    for (char ch : text) each(static_cast<char32_t>(static_cast<uint8_t>(ch)), 1);
    return;
  }
  for (size_t at = 0; at < text.size();) {
    const uint8_t first = static_cast<uint8_t>(text[at]);
    if (first < 0x80) {
      each(static_cast<char32_t>(first), 1);
      ++at;
      continue;
    }
    const TextCharacter c = characterAt(text, at);
    each(c.glyph, static_cast<int>(c.width));
    at += c.length;
  }
}

}  // namespace

void teletypeText(ScreenModel& m, std::string_view text, Terminal& terminal) {
  forEachScreenCharacter(
      text, [&](char32_t character, int width) { teletype(m, character, terminal, width); });
}

// --- Screen model ---------------------------------------------------------------

char32_t ScreenModel::glyphOf(const Cell& cell) {
  // In cp437 a cell holds a PC byte, whatever else was put into it.
  const char32_t c = cell.character;
  if (!utf8Charset() || c < 0x20 || c == 0x7F) return cp437ToUnicode(static_cast<uint8_t>(c));
  return c;
}

char32_t ScreenModel::characterOfPcByte(uint8_t byte) {
  return utf8Charset() && byte >= 0x80 ? cp437ToUnicode(byte) : byte;
}

void ScreenModel::write(int row, int column, char32_t character, int attribute, int width) {
  Cell* line = &cells_[row * kColumns];
  // A wide character loses both halves when either is written over.
  auto release = [line](int c) {
    if (line[c].character == kRightHalf && c > 0)
      line[c - 1] = {' ', line[c - 1].attribute};
    else if (c + 1 < kColumns && line[c + 1].character == kRightHalf)
      line[c + 1] = {' ', line[c + 1].attribute};
  };
  const bool wide = width == 2 && column + 1 < kColumns;
  release(column);
  if (wide) release(column + 1);
  auto place = [&](Cell& cell, char32_t c) {
    cell.character = c;
    cell.mark = 0;
    if (attribute != kKeepAttribute) cell.attribute = static_cast<uint8_t>(attribute);
  };
  place(line[column], character);
  if (wide) place(line[column + 1], kRightHalf);
}

// --- Console state --------------------------------------------------------------

struct Console::State {
  State(std::unique_ptr<Terminal> t, std::string_view name)
      : terminal(std::move(t)),
        program(name),
        screenPrint(screenPrintStatements(model, *terminal)),
        printerPrint(printerPrintStatements()) {}

  std::unique_ptr<Terminal> terminal;
  std::string program;
  ScreenModel model;
  std::array<uint8_t, 6> boxChars{205, 186, 200, 201, 187, 188};
  std::array<uint8_t, 9> revealColours{0, 1, 2, 3, 4, 5, 6, 4, 0};
  bool timerReady = false;
  int rememberedRow = 0;
  int rememberedColumn = 0;
  uint8_t barAttribute = 0x70;
  bool lastKeyExtended = false;
  // The last key read was not echoed (an extended or a control key): a
  // refusal has no echo to back up over.
  bool lastKeyUnechoed = false;
  // The cells the echo of the last key took (a wide character two).
  int lastKeyCells = 0;
  // allowClosingReturn: the next key byte, when it is RETURN, is dropped.
  bool closingReturn = false;
  // KORVINE4's answer to a refused Ctrl-C that interrupts a read, and whether
  // it is running (its own wait for RETURN is not guarded again).
  std::function<bool()> breakGuard;
  bool inBreakGuard = false;
  bool paperPauses = false;
  bool finishedChain = false;
  bool finishedEnd = false;
  bool suspended = false;
  // The screen as last logged by a polling loop, so that a loop asking again
  // and again logs its screen once.
  std::string lastPolledScreen;
  std::unique_ptr<PrintStatements> screenPrint;
  std::unique_ptr<PrintStatements> printerPrint;
  std::map<int, std::unique_ptr<PrintStatements>> filePrints;

  void refresh(bool force) { terminal->refresh(model, force); }
  // A question is about to wait for the user: at a paper pause the printer
  // gets what was printed. A key already typed ahead is no wait (the ESC
  // poll of a report reads those).
  void beforeWait() {
    if (paperPauses && printerJobOpen() && !terminal->keyWaiting()) deliverPrinterOutput();
  }
  // The next key byte, past a RETURN that closed the answer before.
  int readKeyByte() {
    int key = terminal->readKeyByte();
    if (std::exchange(closingReturn, false) && key == kKeyReturn) key = terminal->readKeyByte();
    return key;
  }
  // A frame character, a PC byte.
  void put(int row, int column, uint8_t character, uint8_t attribute) {
    if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return;
    model.write(row, column, ScreenModel::characterOfPcByte(character), attribute);
  }
  void blank(int row, int fromColumn) {
    if (row < 0 || row >= kRows) return;
    for (int c = std::max(fromColumn, 0); c < kColumns; ++c)
      model.at(row, c) = {' ', kClearAttribute};
  }
  // Echoes a typed key at the cursor; returns the cells the echo moved on
  // (a wide character that did not fit before column 80 three).
  int echo(int key) {
    char32_t character = ScreenModel::characterOfPcByte(static_cast<uint8_t>(key));
    int width = 1;
    if (isCharacterKey(key)) {
      character = characterOfKey(key);
      width = characterWidth(character);
    }
    const bool wraps = width == 2 && model.cursorColumn == kColumns - 1;
    teletype(model, character, *terminal, width);
    return wraps ? 3 : width;
  }
  // Ctrl-C read as a key: the end of the program unless refused.
  void ctrlC() {
    if (!breakRefused()) throw ProgramEnd{130};
    markBreak();
  }
  // A refused break interrupted a read that began on the screen SAVED with
  // the cursor at ROW, COLUMN. With a guard that wants the question asked
  // again, the break is taken, the screen put back as the read found it, the
  // bell sounded, and true returned: the read starts over.
  std::optional<ScreenModel> savedForBreak() const {
    return breakGuard ? std::optional<ScreenModel>(model) : std::nullopt;
  }
  bool guardBreak(Console& console, const std::optional<ScreenModel>& saved, int row, int column) {
    if (!breakGuard || !saved || inBreakGuard) return false;
    takeBreak();
    inBreakGuard = true;
    bool again = false;
    try {
      again = breakGuard();
    } catch (...) {
      inBreakGuard = false;
      throw;
    }
    inBreakGuard = false;
    if (!again) return false;
    model = *saved;
    refresh(false);
    console.moveCursor(row, column);
    terminal->bell();
    terminal->snapshot(model, SnapshotReason::Key);
    return true;
  }
};

Console::Console(std::unique_ptr<Terminal> terminal, std::string_view program)
    : state_(std::make_unique<State>(std::move(terminal), program)) {
  state_->terminal->attach(state_->model);
  // A refused Ctrl-C ends a wait for the printer (a print command that does
  // not end): the job fails as a printer that is not ready.
  setPrinterWaitStop([this] {
    if (!breakRefused()) return false;
    lookForBreak();
    return takeBreak();
  });
}

Console::~Console() {
  try {
    finish(SnapshotReason::End);
  } catch (...) {
    // Nothing may escape a destructor; the terminal restore is best effort.
  }
  if (theConsole == this) theConsole = nullptr;
  setPrinterWaitStop(nullptr);
}

ScreenModel& Console::model() { return state_->model; }
Terminal& Console::terminal() { return *state_->terminal; }

// --- Screen -------------------------------------------------------------------

void Console::initVideo() {}

void Console::moveCursor(int row, int column) {
  state_->model.cursorRow = std::clamp(row, 0, kRows - 1);
  state_->model.cursorColumn = std::clamp(column, 0, kColumns - 1);
}

int Console::getCursor() const { return cursorRow() * 256 + cursorColumn(); }

int Console::cursorRow() const { return state_->model.cursorRow; }

int Console::cursorColumn() const { return std::min(state_->model.cursorColumn, kColumns - 1); }

void Console::clearScreen() {
  for (int r = 0; r < kRows; ++r) state_->blank(r, 0);
  state_->model.cursorRow = 0;
  state_->model.cursorColumn = 0;
  state_->refresh(false);
}

void Console::clearToLineEnd() {
  state_->blank(state_->model.cursorRow, state_->model.cursorColumn);
  state_->refresh(false);
}

void Console::clearBelow() {
  for (int r = state_->model.cursorRow + 1; r < kRows; ++r) state_->blank(r, 0);
  state_->refresh(false);
}

void Console::printAttr(std::string_view text, uint8_t attribute) {
  // Like a write into video memory: a text running past column 79 goes on in
  // the next row, and nothing is written past the last cell.
  ScreenModel& m = state_->model;
  int cell = m.cursorRow * kColumns + m.cursorColumn;
  // A wide character does not stand across a row's end: a blank takes the
  // last cell and the character goes on in the next row.
  constexpr int kCells = kRows * kColumns;
  forEachScreenCharacter(text, [&](char32_t character, int width) {
    if (cell >= kCells) return;
    if (width == 0) {
      if (cell > 0) addMark(m, (cell - 1) / kColumns, (cell - 1) % kColumns, character);
      return;
    }
    if (width == 2 && cell % kColumns == kColumns - 1) {
      m.write(cell / kColumns, kColumns - 1, ' ', attribute);
      if (++cell >= kCells) return;
    }
    m.write(cell / kColumns, cell % kColumns, character, attribute, width);
    cell += width;
  });
  cell = std::min(cell, kRows * kColumns - 1);
  if (cell % kColumns == 0 && cell / kColumns > m.cursorRow && !text.empty()) {
    // The text ended at the row's end: the cursor stands after it.
    m.cursorRow = cell / kColumns - 1;
    m.cursorColumn = kColumns;
  } else {
    m.cursorRow = cell / kColumns;
    m.cursorColumn = cell % kColumns;
  }
  state_->refresh(false);
}

void Console::printNormal(std::string_view text) { printAttr(text, 7); }
void Console::printBlink(std::string_view text) { printAttr(text, 0x87); }

void Console::setBoxChars(std::string_view six) {
  for (size_t i = 0; i < 6 && i < six.size(); ++i)
    state_->boxChars[i] = static_cast<uint8_t>(six[i]);
}

void Console::drawBox(int top, int left, int height, int width, uint8_t attribute) {
  if (height < 1 || width < 1) return;
  const auto& b = state_->boxChars;
  const uint8_t horizontal = b[0], vertical = b[1], bottomLeft = b[2], topLeft = b[3],
                topRight = b[4], bottomRight = b[5];
  int bottom = top + height - 1, right = left + width - 1;
  for (int c = left + 1; c < right; ++c) {
    state_->put(top, c, horizontal, attribute);
    state_->put(bottom, c, horizontal, attribute);
  }
  for (int r = top + 1; r < bottom; ++r) {
    state_->put(r, left, vertical, attribute);
    state_->put(r, right, vertical, attribute);
  }
  state_->put(top, left, topLeft, attribute);
  state_->put(top, right, topRight, attribute);
  state_->put(bottom, left, bottomLeft, attribute);
  state_->put(bottom, right, bottomRight, attribute);
  state_->refresh(false);
}

uint8_t Console::makeAttr(int blink, int bright, int foreground, int background) {
  return static_cast<uint8_t>((blink != 0 ? 0x80 : 0) + (background & 7) * 16 +
                              (bright != 0 ? 8 : 0) + (foreground & 7));
}

std::string Console::saveScreen() const {
  std::string saved(1, static_cast<char>(videoMode()));
  saved.reserve(1 + kRows * kColumns * savedCellBytes());
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) appendSavedCell(saved, state_->model.at(r, c));
  return saved;
}

int Console::restoreScreen(std::string_view saved) {
  if (saved.empty()) return 0xFF00;
  int mode = static_cast<uint8_t>(saved[0]);
  if (!fitsMode3(mode)) return 0xFF00 | mode;
  const size_t n = savedCellBytes();
  for (size_t i = 0; i < size_t{kRows * kColumns} && 1 + (i + 1) * n <= saved.size(); ++i)
    state_->model.at(i / kColumns, i % kColumns) = savedCellAt(saved, 1 + i * n);
  state_->refresh(false);
  return 0;
}

std::string Console::saveRegion(int top, int left, int rows, int columns) const {
  std::string saved;
  saved += static_cast<char>(videoMode());
  saved += static_cast<char>(top);
  saved += static_cast<char>(left);
  saved += static_cast<char>(rows);
  saved += static_cast<char>(columns);
  for (int r = top; r < top + rows; ++r)
    for (int c = left; c < left + columns; ++c) {
      bool inside = r >= 0 && r < kRows && c >= 0 && c < kColumns;
      appendSavedCell(saved, inside ? state_->model.at(r, c) : ScreenModel::Cell{});
    }
  return saved;
}

void Console::setRevealColours(const std::array<uint8_t, 7>& colours) {
  std::copy(colours.begin(), colours.end(), state_->revealColours.begin() + 1);
}

int Console::revealRegion(std::string_view saved, const RevealSteps& steps) {
  RevealScreen screen{state_->model, state_->revealColours,
                      [this](bool force) { state_->refresh(force); },
                      [this](int ms) { delayMs(ms); }};
  return revealSavedRegion(screen, saved, steps);
}

std::string Console::centerText(std::string_view text, std::string_view fill, int width) {
  if (width < 0) width = 0;
  int length = static_cast<int>(text.size());
  if (length >= width) {
    int excess = length - width;
    return std::string(text.substr(excess / 2, width));
  }
  int missing = width - length;
  auto filler = [fill](int n) {
    std::string out;
    if (fill.empty()) return std::string(n, ' ');
    while (static_cast<int>(out.size()) < n) out += fill;
    out.resize(n);
    return out;
  };
  return filler((missing + 1) / 2) + std::string(text) + filler(missing / 2);
}

// --- Keyboard, timing, printer -------------------------------------------------

void Console::flushKeyboard() { state_->terminal->flushTypedAhead(); }

bool Console::keyWaiting() {
  state_->refresh(false);
  return state_->terminal->keyWaiting();
}

void Console::lookForBreak() { state_->terminal->keyWaiting(); }

bool Console::anyKeyPending() {
  std::string screen = saveScreen();
  if (screen != state_->lastPolledScreen) {
    state_->terminal->snapshot(state_->model, SnapshotReason::Key);
    state_->lastPolledScreen = std::move(screen);
  }
  state_->refresh(true);
  return state_->terminal->anyKeyPending();
}

int Console::readKey() {
  Terminal& t = *state_->terminal;
  state_->beforeWait();
  t.snapshot(state_->model, SnapshotReason::Key);
  state_->refresh(true);
  // A refused break that came while the program was busy interrupts the
  // question that follows it.
  if (breakRefused() && breakMarked()) return kKeyCtrlC;
  int key = state_->readKeyByte();
  state_->lastKeyExtended = key == 0;
  state_->lastKeyUnechoed = key < 32;
  if (key == 0) return t.readKeyByte();
  if (key == kKeyCtrlC) {
    state_->ctrlC();
    return key;
  }
  state_->lastKeyCells = 0;
  if (key >= 32) {
    const int cells = state_->echo(key);
    state_->lastKeyCells = cells;
    state_->refresh(true);
  }
  return key;
}

bool Console::lastKeyExtended() const { return state_->lastKeyExtended; }

int Console::readChoiceKey() {
  const int key = readKeys(1).last;
  return state_->lastKeyExtended ? 0 : key;
}

Console::Keys Console::readKeys(int n) {
  flushKeyboard();
  // The screen as the question left it, put back when a refused break asks
  // it again: a copy of the cells, since it is taken before every answer.
  const std::optional<ScreenModel> start = state_->savedForBreak();
  const int row = cursorRow(), column = cursorColumn();
  Keys keys;
  for (int i = 0; i < n; ++i) {
    keys.last = readKey();
    appendKeyBytes(keys.text, keys.last);
    if (keys.last == kKeyCtrlC && breakRefused()) {
      // The break interrupts the question: asked again, or given up.
      if (!state_->guardBreak(*this, start, row, column)) break;
      keys = Keys{};
      i = -1;
    }
  }
  return keys;
}

void Console::allowClosingReturn() { state_->closingReturn = true; }

void Console::beep() {
  teletype(state_->model, 7, *state_->terminal);
  // The backspace puts the cursor back onto the refused key so that the next
  // echoed key replaces it; a key that was never echoed left the cursor in
  // place, and backing up would walk it into the prompt.
  if (!state_->lastKeyUnechoed)
    for (int i = 0; i < std::max(state_->lastKeyCells, 1); ++i)
      teletype(state_->model, 8, *state_->terminal);
  state_->lastKeyUnechoed = false;
  state_->refresh(false);
}

void Console::initTimer() { state_->timerReady = true; }

void Console::delayMs(int ms) {
  if (!state_->timerReady) initTimer();
  if (ms <= 0) return;
  ms = std::min(ms, 65535);
  if (ms >= kLoggedPauseMs) state_->terminal->snapshot(state_->model, SnapshotReason::Pause);
  state_->refresh(true);
  state_->terminal->sleepMs(ms);
}

int Console::printerStatus(int /*printer*/) {
  // One destination serves every printer number; one that cannot be opened
  // reports an I/O error, as a printer that is off would.
  constexpr int kSelected = 0x10, kNotBusy = 0x80, kIoError = 0x08;
  return printerDestinationReady() ? (kSelected | kNotBusy) : (kSelected | kIoError);
}

bool Console::printerReady(int printer) {
  int status = printerStatus(printer);
  return (status & 0x01) == 0 && (status & 0x08) == 0 && (status & 0x20) == 0 &&
         (status & 0x10) != 0;
}

std::string Console::readLineInput(LineRoom lineRoom) {
  Terminal& t = *state_->terminal;
  ScreenModel& m = state_->model;
  state_->beforeWait();
  t.snapshot(m, SnapshotReason::Line);
  state_->lastKeyUnechoed = false;
  state_->lastKeyCells = 0;
  std::string line;
  // Each character typed: its bytes in the line and the cells its echo took.
  struct Typed {
    uint8_t bytes, cells;
  };
  std::vector<Typed> typed;
  size_t cellsUsed = 0;
  auto rubOutCell = [&] {
    if (m.cursorColumn == 0 && m.cursorRow > 0) {
      // The answer ran on into the next row: the character to take back is
      // the last of the row above, where the cursor stays.
      --m.cursorRow;
      m.cursorColumn = kColumns - 1;
      m.write(m.cursorRow, m.cursorColumn, ' ', ScreenModel::kKeepAttribute);
      return;
    }
    teletype(m, 8, t);
    teletype(m, ' ', t);
    teletype(m, 8, t);
  };
  auto rubOut = [&] {
    const Typed last = typed.back();
    typed.pop_back();
    line.resize(line.size() - last.bytes);
    cellsUsed -= last.cells;
    for (int i = 0; i < last.cells; ++i) rubOutCell();
    if (last.cells == 0) addMark(m, m.cursorRow, m.cursorColumn - 1, 0);  // a mark taken back
  };
  const std::optional<ScreenModel> start = state_->savedForBreak();
  const int startRow = m.cursorRow, startColumn = m.cursorColumn;
  // The answer may run on into the rows below; unless it may scroll the
  // screen, its room ends before the last cell, whose echo would scroll.
  const int firstCell = startRow * kColumns + startColumn;
  const size_t room = lineRoom == LineRoom::ScrollsScreen
                          ? kLineInputLimit  // a character takes no more cells than bytes
                          : static_cast<size_t>(std::clamp(kRows * kColumns - 1 - firstCell, 0,
                                                           static_cast<int>(kLineInputLimit)));
  auto interrupted = [&] {
    if (!state_->guardBreak(*this, start, startRow, startColumn)) return true;
    line.clear();  // what was typed is dropped and the line asked again
    typed.clear();
    cellsUsed = 0;
    return false;
  };
  for (;;) {
    state_->refresh(true);
    if (breakRefused() && breakMarked()) {
      if (interrupted()) return line;
      continue;
    }
    int key = state_->readKeyByte();
    if (key == 0) {  // extended keys do not edit this line
      t.readKeyByte();
      continue;
    }
    if (key == kKeyReturn) return line;
    if (key == kKeyCtrlC) {
      state_->ctrlC();
      if (interrupted()) return line;
      continue;
    }
    if (key == kKeyBackspace || key == 127) {
      if (!typed.empty()) rubOut();
      continue;
    }
    if (key == kKeyEscape) {
      while (!typed.empty()) rubOut();
      continue;
    }
    if (key < 32) continue;
    // At most kLineInputLimit bytes, the DOS buffer that every answer's
    // reader may rely on, and no more cells than the room.
    std::string bytes;
    appendKeyBytes(bytes, key);
    const size_t width = isCharacterKey(key) ? characterWidth(characterOfKey(key)) : 1;
    const bool wraps = width == 2 && m.cursorColumn == kColumns - 1;
    if (line.size() + bytes.size() > kLineInputLimit ||
        cellsUsed + width + (wraps ? 1 : 0) > room) {
      t.bell();
      continue;
    }
    const size_t before = line.size();
    line += bytes;
    const int cells = state_->echo(key);
    typed.push_back({static_cast<uint8_t>(line.size() - before), static_cast<uint8_t>(cells)});
    cellsUsed += static_cast<size_t>(cells);
  }
}

// --- Prompt line ----------------------------------------------------------------

void Console::setBarAttribute(uint8_t attribute) { state_->barAttribute = attribute; }
uint8_t Console::barAttribute() const { return state_->barAttribute; }

namespace {
constexpr std::string_view kReturnHint = "+RETURN";
constexpr int kReturnHintColumn = 72;
constexpr std::string_view kEscHint = "Esc=Menu";
constexpr int kEscHintColumn = 71;

// The bar of every question: 79 blanks in the bar attribute on row 23, the
// hint of the answer's kind (none, "+RETURN", "Esc=Menu"), everything below
// cleared, the cursor at the start of the bar for the prompt.
void drawPromptBar(Console& screen, std::string_view hint, int hintColumn) {
  screen.flushKeyboard();
  // The cell after the bar is cleared too: a long answer that ran through it
  // would otherwise leave its character at the end of the new bar.
  screen.moveCursor(kBarRow, kColumns - 1);
  screen.clearToLineEnd();
  screen.moveCursor(kBarRow, 0);
  screen.printAttr(std::string(79, ' '), screen.barAttribute());
  if (!hint.empty()) {
    screen.moveCursor(kBarRow, hintColumn);
    screen.printAttr(hint, screen.barAttribute());
  }
  screen.clearBelow();
  screen.moveCursor(kBarRow, 0);
}

}  // namespace

void Console::promptBar() { drawPromptBar(*this, {}, 0); }
void Console::promptBarReturn() { drawPromptBar(*this, kReturnHint, kReturnHintColumn); }
void Console::promptBarEsc() { drawPromptBar(*this, kEscHint, kEscHintColumn); }

void Console::rememberCursor() {
  state_->rememberedRow = state_->model.cursorRow;
  state_->rememberedColumn = std::min(state_->model.cursorColumn, kColumns - 1);
}

void Console::clearFromRemembered() {
  moveCursor(state_->rememberedRow, state_->rememberedColumn);
  clearToLineEnd();
  clearBelow();
}

void Console::clearBottomLine() {
  moveCursor(kRows - 1, 0);
  clearToLineEnd();
  moveCursor(state_->rememberedRow, state_->rememberedColumn);
}

// --- Print statements -----------------------------------------------------------

PrintStatements& Console::screen() { return *state_->screenPrint; }
PrintStatements& Console::printer() { return *state_->printerPrint; }

void Console::setPaperPauses(bool on) { state_->paperPauses = on; }

bool Console::paperPauses() const { return state_->paperPauses; }
PrintStatements& Console::file(int channel) {
  std::unique_ptr<PrintStatements>& print = state_->filePrints[channel];
  if (!print) print = filePrintStatements(channel);
  return *print;
}

// --- Program life ---------------------------------------------------------------

void Console::setBreakRefused(bool refused) { korvinex::setBreakRefused(refused); }
void Console::setBreakGuard(std::function<bool()> guard) { state_->breakGuard = std::move(guard); }
bool Console::breakPending() { return takeBreak(); }

void Console::suspend() {
  if (state_->suspended) return;
  state_->suspended = true;
  state_->terminal->suspend();
}

void Console::resume() {
  state_->suspended = false;
  state_->finishedChain = false;
  state_->terminal->resume();
  state_->refresh(true);
}

void Console::finish(SnapshotReason reason) {
  if (state_->finishedEnd) return;
  if (reason == SnapshotReason::Chain) {
    if (state_->finishedChain) return;
    state_->finishedChain = true;
    state_->refresh(true);
    state_->terminal->snapshot(state_->model, reason);
    state_->terminal->handOver();
    return;
  }
  state_->finishedEnd = true;
  if (!state_->finishedChain) {
    state_->refresh(true);
    state_->terminal->snapshot(state_->model, SnapshotReason::End);
  }
  state_->terminal->restore();
}

std::string Console::pendingInput() { return state_->terminal->pendingInput(); }

// --- The one console --------------------------------------------------------------

namespace {
void finishAtExit() {
  if (theConsole != nullptr) {
    try {
      theConsole->finish(SnapshotReason::End);
    } catch (...) {
      // exit() is already under way; the restore is best effort.
    }
  }
}
}  // namespace

Console& console() {
  if (theConsole == nullptr) std::abort();  // a program runs without its frame
  return *theConsole;
}

void setConsole(Console* c) {
  static bool registered = false;
  if (!registered) {
    std::atexit(finishAtExit);
    registered = true;
  }
  theConsole = c;
}

bool hasConsole() { return theConsole != nullptr; }

}  // namespace korvinex
