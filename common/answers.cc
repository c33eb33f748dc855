/*
 * Puts questions on the console and turns the typed reply into a letter, a line or a number. The
 * functions that ask print the prompt and then read the reply; askNumberInRange builds on askLine
 * and wholeNumber and repeats until the value fits. The console's cursor is the state they share:
 * each step prints or reads where the one before left it.
 */
#include "common/answers.h"

#include <cmath>
#include <limits>

#include "common/charset.h"
#include "common/console.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_order.h"

namespace korvinex {

void printInBar(std::string_view text) {
  Console& c = console();
  const int column = c.cursorColumn();
  // Subtracting only while the cursor is within the row keeps a negative difference from turning
  // into a huge size_t.
  const size_t room = column < kColumns ? static_cast<size_t>(kColumns - column) : 0;
  c.printAttr(leadingCharacters(text, room), c.barAttribute());
}

char readKeyAnswer(std::string_view allowed, EscKey esc) {
  Console& c = console();
  for (;;) {
    const int key = c.readChoiceKey();
    if (key == kKeyEscape && esc == EscKey::LeavesJob) throw BackToMenu{};
    // Codes outside 32..255 become '\0' and are refused. The key is upper-cased before the search,
    // so the letters in allowed must be capitals.
    const char answer = key >= 32 && key < 256 ? toUpper(static_cast<char>(key)) : '\0';
    if (answer != '\0' && allowed.find(answer) != std::string_view::npos) return answer;
    c.beep();
  }
}

bool readAnyKeyIsEsc() { return console().readChoiceKey() == kKeyEscape; }

char askKey(std::string_view prompt, std::string_view allowed) {
  console().promptBarEsc();
  printInBar(prompt);
  return readKeyAnswer(allowed);
}

std::string askLine(std::string_view prompt) {
  Console& c = console();
  c.promptBarReturn();
  printInBar(prompt);
  c.rememberCursor();
  return readBarAnswer();
}

std::string askLineAtCursor(std::string_view prompt) {
  PrintStatements& out = console().screen();
  out.text(prompt);
  std::string answer = console().readLineInput();
  out.newLine();
  return answer;
}

int32_t askNumberInRange(std::string_view prompt, int32_t low, int32_t high) {
  for (;;) {
    const int32_t value = wholeNumber(askLine(prompt));
    // With 1..66, "67" and "x" (0) ring the bell; when the range includes 0, text without a number
    // passes as 0.
    if (value >= low && value <= high) return value;
    console().beep();
  }
}

std::string readBarAnswer(LineRoom room) {
  Console& c = console();
  std::string answer = c.readLineInput(room);
  const int row = c.cursorRow();
  c.moveCursor(row < kRows - 1 ? row + 1 : kRows - 1, 0);
  return answer;
}

void keepBottomRowFree() {
  Console& c = console();
  if (c.cursorRow() < kRows - 1) return;
  c.moveCursor(kRows - 1, 0);
  c.screen().newLine();
  c.moveCursor(kRows - 2, 0);
}

int32_t wholeNumber(std::string_view answer) {
  const double value = valueOfText(answer);
  // NaN compares false with both limits and would reach the cast, so it is caught first. The
  // limits come before the cast because converting an out-of-range double is undefined: 3000000000
  // gives 2147483647, while -2.7 gives -2.
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
    return std::numeric_limits<int32_t>::max();
  }
  if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
    return std::numeric_limits<int32_t>::min();
  }
  return static_cast<int32_t>(std::trunc(value));
}

namespace {

void refuseWithPause(std::string_view message, bool blink) {
  Console& c = console();
  const int column = c.cursorColumn();
  const size_t room = column < kColumns ? static_cast<size_t>(kColumns - column) : 0;
  message = leadingCharacters(message, room);
  // The message replaces what stood on the rest of the row: the tail of a
  // long answer refused would otherwise run on after it.
  c.clearToLineEnd();
  if (blink) {
    c.printBlink(message);
  } else {
    c.printNormal(message);
  }
  c.delayMs(kMessagePauseMs);
}

}  // namespace

void refuseWithPause(std::string_view message) { refuseWithPause(message, false); }
void refuseBlinkingWithPause(std::string_view message) { refuseWithPause(message, true); }

}  // namespace korvinex
