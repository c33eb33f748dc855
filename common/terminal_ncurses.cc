#include "common/terminal_ncurses.h"

#include <errno.h>
#include <langinfo.h>
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/charset.h"
#include "common/console.h"
#include "common/errors.h"
#include "common/key_decoding.h"
#include "common/terminal_script.h"

// Last: curses defines macros with everyday names.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <ncurses.h>
#undef refresh  // a member of Terminal

namespace korvinex {

namespace {

constexpr int kEscapeDelayMs = 50;
constexpr auto kDrawInterval = std::chrono::milliseconds(50);
constexpr auto kKeyLookInterval = std::chrono::milliseconds(10);
constexpr const char* kEnlargeRequest =
    "Please enlarge this terminal to at least 80 columns and 25 rows.";

// The curses codes of the function keys, for the key decoder.
constexpr CursesKeyCodes kCursesKeys{
    .resize = KEY_RESIZE,
    .enter = KEY_ENTER,
    .backspace = KEY_BACKSPACE,
    .up = KEY_UP,
    .down = KEY_DOWN,
    .left = KEY_LEFT,
    .right = KEY_RIGHT,
    .home = KEY_HOME,
    .end = KEY_END,
    .previousPage = KEY_PPAGE,
    .nextPage = KEY_NPAGE,
    .insert = KEY_IC,
    .deleteCharacter = KEY_DC,
    .backTab = KEY_BTAB,
    .f0 = KEY_F0,
};

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) to
// the curses colours.
constexpr short kPcColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// The terminal as the shell had it, and what puts it back; kept for the
// signal handler, which may only write bytes and set terminal modes.
struct termios shellModes;
bool shellModesSaved = false;
char restoreSequence[512];
size_t restoreSequenceLength = 0;
volatile sig_atomic_t screenActive = 0;

// True when the terminal description has the capability.
bool hasCapability(const char* name) {
  char* value = tigetstr(name);
  return value != nullptr && value != reinterpret_cast<char*>(-1);
}

void appendCapability(const char* name) {
  if (!hasCapability(name)) return;
  const char* value = tigetstr(name);
  size_t n = std::strlen(value);
  if (restoreSequenceLength + n >= sizeof restoreSequence) return;
  std::memcpy(restoreSequence + restoreSequenceLength, value, n);
  restoreSequenceLength += n;
}

// The live terminal's last words for the screen log.
ScreenLog* liveLog = nullptr;
const ScreenModel* const* liveScreen = nullptr;
bool unicodeTerminal = false;

// The PC byte a terminal without Unicode shows for a cell: in utf-8 the PC
// byte of its glyph, or "?" where code page 437 has none.
uint8_t pcByteOf(const ScreenModel::Cell& cell) {
  if (!utf8Charset()) return static_cast<uint8_t>(cell.character);
  if (cell.character < 0x80) return static_cast<uint8_t>(cell.character);
  if (cell.character == kRightHalf) return ' ';
  const int pc = unicodeToCp437(cell.character);
  return pc < 0 ? '?' : static_cast<uint8_t>(pc);
}

// The character a terminal without Unicode shows for a PC byte, in plain
// text (line and block characters drawn with ASCII).
char plainGlyph(uint8_t b) {
  if (b >= 32 && b < 127) return static_cast<char>(b);
  if (b == 0) return ' ';
  if (b == 179 || b == 186) return '|';
  if (b == 196 || b == 205) return '-';
  if (b >= 180 && b <= 218) return '+';
  if ((b >= 219 && b <= 223) || (b >= 176 && b <= 178)) return '#';
  return '?';
}

void writeOut(const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(STDOUT_FILENO, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    size -= static_cast<size_t>(n);
  }
}

// The screen as plain text on the normal screen of the terminal, given back
// already: rows 0 to the last one holding anything, trailing blanks cut, so
// that the program's last words stay readable above the shell's prompt.
// Allocates nothing (the signal path uses it).
void writeScreenText(const ScreenModel& screen) {
  static char text[kRows * (kColumns * 8 + 2)];
  size_t n = 0;
  auto blank = [&screen](int r, int c) { return ScreenModel::glyphOf(screen.at(r, c)) == ' '; };
  int rows = kRows;
  auto rowEnd = [&](int r) {
    int end = kColumns;
    while (end > 0 && blank(r, end - 1)) --end;
    return end;
  };
  while (rows > 0 && rowEnd(rows - 1) == 0) --rows;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0, end = rowEnd(r); c < end; ++c) {
      const ScreenModel::Cell& cell = screen.at(r, c);
      if (cell.character == kRightHalf) continue;
      if (unicodeTerminal) {
        n += encodeUtf8(ScreenModel::glyphOf(cell), text + n);
        if (cell.mark != 0) n += encodeUtf8(cell.mark, text + n);
      } else {
        text[n++] = plainGlyph(pcByteOf(cell));
      }
    }
    text[n++] = '\r';
    text[n++] = '\n';
  }
  writeOut(text, n);
}

void emergencyRestore() {
  if (liveLog != nullptr && liveScreen != nullptr && *liveScreen != nullptr)
    liveLog->writeFromSignal(**liveScreen, SnapshotReason::End);
  if (!screenActive) return;
  screenActive = 0;
  if (restoreSequenceLength > 0) writeOut(restoreSequence, restoreSequenceLength);
  if (shellModesSaved) tcsetattr(STDIN_FILENO, TCSANOW, &shellModes);
  if (liveScreen != nullptr && *liveScreen != nullptr) writeScreenText(**liveScreen);
}

// Line and block characters for a terminal that cannot show Unicode. The
// curses line characters are known once the terminal is set up, so the
// table is made at the first use.
chtype asciiGlyph(uint8_t b) {
  static const std::array<chtype, 256> glyphs = [] {
    std::array<chtype, 256> table{};
    for (int pc = 0; pc < 256; ++pc) table[pc] = pc >= 32 && pc < 127 ? pc : '?';
    table[0] = ' ';
    const struct {
      chtype glyph;
      std::vector<uint8_t> pcBytes;
    } kLines[] = {
        {ACS_VLINE, {179, 186}},
        {ACS_HLINE, {196, 205}},
        {ACS_ULCORNER, {218, 201, 213, 214}},
        {ACS_URCORNER, {191, 187, 184, 183}},
        {ACS_LLCORNER, {192, 200, 212, 211}},
        {ACS_LRCORNER, {217, 188, 190, 189}},
        {ACS_LTEE, {195, 204, 198, 199}},
        {ACS_RTEE, {180, 185, 181, 182}},
        {ACS_TTEE, {194, 203, 209, 210}},
        {ACS_BTEE, {193, 202, 207, 208}},
        {ACS_PLUS, {197, 206, 215, 216}},
        {ACS_BLOCK, {219, 220, 221, 222, 223}},
        {ACS_CKBOARD, {176, 177, 178}},
    };
    for (const auto& line : kLines)
      for (uint8_t pc : line.pcBytes) table[pc] = line.glyph;
    return table;
  }();
  return glyphs[b];
}

class NcursesTerminal : public Terminal {
 public:
  explicit NcursesTerminal(std::string_view program)
      : program_(program), log_(ScreenLog::fromEnvironment(std::string(program))) {
    if (const char* pending = std::getenv(kPendingInputVariable)) {
      pushPendingKeys(decodePendingInput(pending));
      unsetenv(kPendingInputVariable);
    }
    if (tcgetattr(STDIN_FILENO, &shellModes) == 0) shellModesSaved = true;
    std::setlocale(LC_CTYPE, "");  // only the character set: numbers keep the C form
    unicode_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    unicodeTerminal = unicode_;
    installSignalHandlers();  // before initscr, so that ncurses keeps its hands off them
    set_escdelay(kEscapeDelayMs);
    // newterm, not initscr: an unknown terminal type must end the program
    // with a message of ours, not inside the library. A terminal that cannot
    // place the cursor (TERM=dumb) cannot show the screen either.
    SCREEN* screen = newterm(nullptr, stdout, stdin);
    if (screen != nullptr && !hasCapability("cup")) {
      endwin();
      delscreen(screen);
      screen = nullptr;
    }
    if (screen == nullptr) {
      const char* type = std::getenv("TERM");
      std::fprintf(stderr, "%s: cannot use this terminal (TERM=%s)\n", program_.c_str(),
                   type != nullptr ? type : "");
      throw ProgramEnd{1};
    }
    takeTerminal();
    if (has_colors()) {
      start_color();
      // Pair 0 is PC attribute 7 (grey on black), the cleared screen.
      assume_default_colors(COLOR_WHITE, COLOR_BLACK);
      brightColours_ = COLORS >= 16 && COLOR_PAIRS >= 128;
      for (int bg = 0; bg < 8; ++bg)
        for (int fg = 0; fg < 8; ++fg) {
          int pair = pairOf(fg, bg, false);
          if (pair > 0 && pair < COLOR_PAIRS) init_pair(pair, kPcColour[fg], kPcColour[bg]);
          if (brightColours_) init_pair(pairOf(fg, bg, true), kPcColour[fg] + 8, kPcColour[bg]);
        }
      colours_ = true;
    }
    restoreSequenceLength = 0;
    appendCapability("sgr0");
    appendCapability("cnorm");
    appendCapability("rmkx");
    appendCapability("rmcup");
    liveLog = log_.get();
    liveScreen = &lastScreen_;
    setEmergencyRestore(&emergencyRestore);
    screenActive = 1;
  }

  ~NcursesTerminal() override { restore(); }

  void attach(const ScreenModel& screen) override { lastScreen_ = &screen; }

  void refresh(const ScreenModel& screen, bool force) override {
    lastScreen_ = &screen;
    if (!active_) return;
    auto now = std::chrono::steady_clock::now();
    if (!force && now - lastDraw_ < kDrawInterval) return;
    lastDraw_ = now;
    draw(screen);
  }

  int readKeyByte() override {
    // Whatever was said of the keyboard before the wait is stale after it:
    // a key typed with the answer is seen at the next look.
    lastKeyLook_ = {};
    while (keys_.empty()) {
      if (!waitForKey(true)) return 3;  // a refused break interrupted the wait
    }
    int b = keys_.front();
    keys_.pop_front();
    return b;
  }

  // A report asks before every record. Asking the terminal costs more than
  // a record, so the answer "none" stands for up to 10 ms: nobody notices
  // an ESC taken that much later.
  bool keyWaiting() override {
    if (!keys_.empty()) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastKeyLook_ < kKeyLookInterval) return false;
    lastKeyLook_ = now;
    waitForKey(false);
    return !keys_.empty();
  }

  void flushTypedAhead() override {
    keys_.clear();
    if (active_) flushinp();
  }

  bool anyKeyPending() override { return keyWaiting(); }

  void bell() override {
    if (active_) beep();
  }

  void sleepMs(int ms) override {
    struct timespec rest {
      ms / 1000, (ms % 1000) * 1000000L
    };
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
  }

  // The child gets the normal screen with the program's last picture on it
  // (the DOS escape's message), as the command processor met the screen on
  // the PC.
  void suspend() override {
    if (!active_) return;
    def_prog_mode();
    endwin();
    active_ = false;
    screenActive = 0;
    showScreenText();
    setChildRunning(true);
  }

  void resume() override {
    setChildRunning(false);
    if (active_ || ended_) return;
    reset_prog_mode();
    takeTerminal();
    clearok(curscr, TRUE);
    drawnValid_ = false;
    active_ = true;
    screenActive = 1;
    if (lastScreen_ != nullptr) draw(*lastScreen_);
  }

  void restore() override {
    if (ended_) return;
    ended_ = true;
    screenActive = 0;
    setEmergencyRestore(nullptr);
    liveLog = nullptr;
    liveScreen = nullptr;
    if (active_ || handedOver_) {
      active_ = false;
      endwin();
      // The alternate screen has gone with the program; its last screen (the
      // error screen, the closing line) is written where the shell goes on.
      showScreenText();
    }
  }

  void handOver() override {
    if (!active_) return;
    std::string pending;
    for (int k : keys_) appendKeyBytes(pending, k);
    if (pending.empty())
      unsetenv(kPendingInputVariable);
    else
      setenv(kPendingInputVariable, encodePendingInput(pending).c_str(), 1);
    // The modes go back, the picture stays: the next program draws over it.
    fflush(stdout);
    def_prog_mode();
    reset_shell_mode();
    active_ = false;
    handedOver_ = true;
    screenActive = 0;
  }

  std::string pendingInput() override {
    std::string pending;
    for (int k : keys_) appendKeyBytes(pending, k);
    return pending;
  }

  void snapshot(const ScreenModel& screen, SnapshotReason reason) override {
    lastScreen_ = &screen;
    log_->write(screen, reason);
  }

 private:
  static int pairOf(int fg, int bg, bool bright) {
    // (7 - fg) makes grey on black pair 0.
    return (bright ? 64 : 0) + bg * 8 + (7 - fg);
  }

  void takeTerminal() {
    cbreak();  // keeps ISIG: Ctrl-C stays a signal and also stops a long job
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    scrollok(stdscr, FALSE);
    curs_set(1);
    active_ = true;
  }

  attr_t attributesOf(uint8_t pc, short& pair) const {
    int fg = pc & 7, bg = (pc >> 4) & 7;
    bool bright = (pc & 8) != 0;
    attr_t a = A_NORMAL;
    if (pc & 0x80) a |= A_BLINK;
    if (colours_) {
      pair = static_cast<short>(pairOf(fg, bg, bright && brightColours_));
      if (bright && !brightColours_) a |= A_BOLD;
    } else {
      pair = 0;
      if (bright) a |= A_BOLD;
      if (bg != 0 && fg != 7) a |= A_REVERSE;
    }
    return a;
  }

  void showScreenText() {
    std::fflush(stdout);
    if (lastScreen_ != nullptr) writeScreenText(*lastScreen_);
  }

  bool tooSmall() const { return LINES < kRows || COLS < kColumns; }

  // The request wrapped at word ends, so that all of it shows however narrow
  // the window is.
  void showEnlargeRequest() {
    erase();
    std::string_view rest = kEnlargeRequest;
    int width = std::max(COLS, 1);
    for (int row = 0; row < LINES && !rest.empty(); ++row) {
      size_t take = rest.size();
      if (take > static_cast<size_t>(width)) {
        size_t blank = rest.rfind(' ', width);
        take = blank == std::string_view::npos || blank == 0 ? width : blank;
      }
      mvaddnstr(row, 0, rest.data(), static_cast<int>(take));
      rest.remove_prefix(take);
      while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    }
    wrefresh(stdscr);
    drawnValid_ = false;
    enlargeShown_ = true;
  }

  // After every change of the window's size: the request while it is too
  // small, the whole screen again once it is large enough.
  void sizeChanged() {
    if (tooSmall()) {
      showEnlargeRequest();
      return;
    }
    enlargeShown_ = false;
    drawnValid_ = false;
    clearok(curscr, TRUE);
    if (lastScreen_ != nullptr) draw(*lastScreen_);
  }

  // While the window is too small nothing is drawn and the job goes on; a
  // look at the keyboard notices the window growing again (the keys found
  // there were typed while the request was shown, and are refused).
  void draw(const ScreenModel& screen) {
    if (tooSmall()) {
      if (!enlargeShown_) showEnlargeRequest();
      waitForKey(false);
      return;
    }
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c) {
        const ScreenModel::Cell& cell = screen.at(r, c);
        if (drawnValid_ && drawn_.at(r, c).character == cell.character &&
            drawn_.at(r, c).attribute == cell.attribute && drawn_.at(r, c).mark == cell.mark)
          continue;
        drawn_.at(r, c) = cell;
        // The right half of a wide character is drawn with its left half.
        if (cell.character == kRightHalf && unicode_) continue;
        short pair = 0;
        attr_t a = attributesOf(cell.attribute, pair);
        if (unicode_) {
          wchar_t text[3] = {static_cast<wchar_t>(ScreenModel::glyphOf(cell)),
                             static_cast<wchar_t>(cell.mark), 0};
          cchar_t cc;
          setcchar(&cc, text, a, pair, nullptr);
          mvwadd_wch(stdscr, r, c, &cc);
          if (c + 1 < kColumns && screen.at(r, c + 1).character == kRightHalf)
            drawn_.at(r, c + 1) = screen.at(r, c + 1);
        } else {
          mvwaddch(stdscr, r, c, asciiGlyph(pcByteOf(cell)) | a | COLOR_PAIR(pair));
        }
      }
    drawnValid_ = true;
    wmove(stdscr, screen.cursorRow, std::min(screen.cursorColumn, kColumns - 1));
    wrefresh(stdscr);
  }

  // Reads one key into keys_, waiting for it or not. A wait goes on while the
  // window is too small: the keys typed while the request to enlarge it is
  // shown are refused with the bell, never acted on blind. False when a
  // refused Ctrl-C interrupted the wait.
  bool waitForKey(bool wait) {
    if (!active_) return true;
    for (;;) {
      nodelay(stdscr, wait ? FALSE : TRUE);
      wint_t ch = 0;
      errno = 0;
      int kind = wget_wch(stdscr, &ch);
      nodelay(stdscr, FALSE);
      if (kind == ERR) {
        if (!wait) return true;
        if (errno == EINTR && breakRefused()) return false;
        continue;
      }
      if (kind == KEY_CODE_YES && ch == KEY_RESIZE) {
        sizeChanged();
        continue;
      }
      if (enlargeShown_) {
        beep();
        continue;
      }
      decode(kind, ch);
      return true;
    }
  }

  // One thing curses read, for the key decoder.
  static KeyInput inputOf(int kind, wint_t ch) {
    return {kind == KEY_CODE_YES ? KeyInput::Kind::FunctionKey : KeyInput::Kind::Character,
            static_cast<int>(ch)};
  }

  // The next thing curses has read already, if any.
  static std::optional<KeyInput> inputReady() {
    nodelay(stdscr, TRUE);
    wint_t ch = 0;
    int kind = wget_wch(stdscr, &ch);
    nodelay(stdscr, FALSE);
    if (kind == ERR) return std::nullopt;
    return inputOf(kind, ch);
  }

  // The PC keys of what curses read (key_decoding.h), escape sequences read
  // on from what is there already.
  void decode(int kind, wint_t ch) {
    const DecodedKeys decoded = decodeKey(inputOf(kind, ch), inputReady, kCursesKeys);
    keys_.insert(keys_.end(), decoded.keys.begin(), decoded.keys.end());
    if (decoded.resized) sizeChanged();
  }

  // The keys another program read ahead, from their bytes: in utf-8 a UTF-8
  // sequence is one character key; the byte after the extended-key prefix
  // is a scan code.
  void pushPendingKeys(std::string_view bytes) {
    for (size_t at = 0; at < bytes.size();) {
      const uint8_t b = static_cast<uint8_t>(bytes[at]);
      if (b == 0 && at + 1 < bytes.size()) {
        keys_.push_back(0);
        keys_.push_back(static_cast<uint8_t>(bytes[at + 1]));
        at += 2;
        continue;
      }
      const Utf8Sequence sequence =
          b >= 0x80 && utf8Charset() ? decodeUtf8(bytes, at) : Utf8Sequence{};
      if (sequence.length > 1) {
        keys_.push_back(characterKey(sequence.character));
        at += sequence.length;
      } else {
        keys_.push_back(b);
        ++at;
      }
    }
  }

  std::string program_;
  std::unique_ptr<ScreenLog> log_;
  std::deque<int> keys_;
  bool unicode_ = false;
  bool colours_ = false;
  bool brightColours_ = false;
  bool active_ = false;
  bool ended_ = false;
  bool handedOver_ = false;
  ScreenModel drawn_;
  bool drawnValid_ = false;
  // The request to enlarge the window is what the terminal shows.
  bool enlargeShown_ = false;
  const ScreenModel* lastScreen_ = nullptr;
  std::chrono::steady_clock::time_point lastDraw_{};
  std::chrono::steady_clock::time_point lastKeyLook_{};
};

}  // namespace

std::unique_ptr<Terminal> makeNcursesTerminal(std::string_view program) {
  return std::make_unique<NcursesTerminal>(program);
}

}  // namespace korvinex
