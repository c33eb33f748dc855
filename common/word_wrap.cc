#include "common/word_wrap.h"

#include <algorithm>
#include <string>

#include "common/answers.h"
#include "common/charset.h"
#include "common/console.h"

namespace korvinex {

namespace {

constexpr int kWidestLine = 120;
constexpr int kLeastDataWidth = 20;

constexpr std::string_view kBoxDecide =
    "PLEASE DECIDE ON A TOTAL LINE WIDTH FOR PRINTING TO INCLUDE 'TAB+PROMPT: '";
constexpr std::string_view kBoxTakesUp = "TAB + PROMPT + ':' + A BLANK  WILL TAKE UP ";
constexpr std::string_view kBoxPositions = " POSITIONS";
constexpr std::string_view kBoxMaximum = "Entry of the maximum of 120 gives ";
constexpr std::string_view kBoxDataLines = " positions for data lines";
constexpr std::string_view kBoxWrapped =
    "Longer data will be wrapped in a formatted fashion to successive lines";
constexpr std::string_view kBoxMinimum =
    "The minimum is based on 20 characters of data added to 'TAB+PROMPT: '";
constexpr std::string_view kAskWidth = "ENTER TOTAL LINE WIDTH DESIRED (";
constexpr std::string_view kAskWidthEnd = " to 120) ------===>";

constexpr int kBoxTop = 2, kBoxHeight = 10, kBoxWidth = 79, kBoxAttribute = 2;
constexpr int kBoxTextRow = 4, kBoxTextColumn = 5;

bool breaksAfter(char c) { return c == ' ' || c == '-' || c == '/'; }

// The bytes of the first piece of VALUE in ROOM (at least 1) cells: all of
// it when it fits, else up to the rightmost blank, hyphen or slash within
// ROOM, else the whole characters that fit (at least one, so that the wrap
// goes on even past a character wider than the room).
size_t pieceLength(std::string_view value, size_t room) {
  if (value.size() <= room && !utf8Charset()) return value.size();
  const size_t fitting = fittingLength(value, room);
  if (fitting == value.size()) return fitting;
  for (size_t i = fitting; i > 0; --i) {
    if (breaksAfter(value[i - 1])) return i;
  }
  return fitting > 0 ? fitting : firstCharacter(value).size();
}

size_t roomOf(int room) { return static_cast<size_t>(std::max(room, 1)); }

}  // namespace

std::vector<std::string_view> wrapValue(std::string_view value, int room) {
  const size_t width = roomOf(room);
  std::vector<std::string_view> pieces;
  for (;;) {
    const size_t length = pieceLength(value, width);
    if (length == value.size()) break;
    pieces.push_back(value.substr(0, length));
    value.remove_prefix(length);
  }
  pieces.push_back(value);
  return pieces;
}

void printWrapped(PrintStatements& out, int tab, std::string_view lead, std::string_view value,
                  int valueAt, int width) {
  const size_t room = roomOf(width - valueAt);
  // Each line is one print statement with its line end, made without a
  // heap allocation when it is short: a report prints millions of them.
  char shortLine[128];
  std::string longLine;
  bool first = true;
  do {
    const size_t length = pieceLength(value, room);
    const std::string_view before = first ? lead : std::string_view();
    const size_t size = before.size() + length + 2;
    char* line = shortLine;
    if (size > sizeof shortLine) {
      longLine.resize(size);
      line = longLine.data();
    }
    before.copy(line, before.size());
    value.copy(line + before.size(), length);
    line[size - 2] = '\r';
    line[size - 1] = '\n';
    out.tab(first ? tab : valueAt);
    out.text(std::string_view(line, size));
    value.remove_prefix(length);
    first = false;
  } while (!value.empty());
}

int askTotalLineWidth(int used) {
  Console& c = console();
  PrintStatements& out = c.screen();
  c.clearScreen();
  // The frame first: the first line reaches its right edge and is written
  // over it, so that it reads to its closing quote.
  c.drawBox(kBoxTop, 0, kBoxHeight, kBoxWidth, kBoxAttribute);
  // Each line is one print statement, the numbers with their blanks.
  int row = kBoxTextRow;
  auto boxLine = [&](auto&& print) {
    c.moveCursor(row++, kBoxTextColumn);
    print();
  };
  boxLine([&] { out.text(kBoxDecide); });
  boxLine([&] {
    out.text(kBoxTakesUp);
    out.number(used, AfterNumber::MoreItems);
    out.text(kBoxPositions);
  });
  boxLine([&] {
    out.text(kBoxMaximum);
    out.number(kWidestLine - used, AfterNumber::MoreItems);
    out.text(kBoxDataLines);
  });
  boxLine([&] { out.text(kBoxWrapped); });
  boxLine([&] { out.text(kBoxMinimum); });
  const int least = used + kLeastDataWidth;
  for (;;) {
    c.promptBar();
    out.text(kAskWidth);
    out.number(least, AfterNumber::MoreItems);
    out.text(kAskWidthEnd);
    c.rememberCursor();
    const int width = wholeNumber(readBarAnswer());
    if (width >= least && width <= kWidestLine) return width;
    c.beep();
  }
}

}  // namespace korvinex
