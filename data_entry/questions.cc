#include "data_entry/questions.h"

#include "common/answers.h"
#include "common/console.h"
#include "common/text_order.h"

namespace korvinex::korvine4 {

namespace {

constexpr std::string_view kControlCNotValid = "Control C Not Valid..... RETURN to continue....";

// The refusal stays on row 23 until RETURN; keys typed meanwhile are dropped
// (each is taken off the row again), a further Ctrl-C too.
void showBreakRefusal() {
  Console& c = console();
  auto drawRefusal = [&c] {
    c.moveCursor(kBarRow, 0);
    c.clearToLineEnd();
    c.printNormal(kControlCNotValid);
  };
  drawRefusal();
  for (;;) {
    // Not readKeys: its flush would drop a RETURN typed as soon as the
    // refusal showed.
    const int key = c.readKey();
    c.breakPending();
    if (key == kKeyReturn) return;
    drawRefusal();
  }
}

char askOnRow(std::string_view prompt, std::string_view allowed) {
  printInBar(prompt);
  return readKeyAnswer(allowed, EscKey::Refused);
}

}  // namespace

void installBreakGuard() {
  Console& c = console();
  c.setBreakRefused(true);
  c.setBreakGuard([] {
    showBreakRefusal();
    return true;
  });
}

void restoreBreakHandling() {
  Console& c = console();
  c.setBreakGuard({});
  c.setBreakRefused(false);
}

// The temporary guard writes to a local flag through a reference, so it must be gone before this
// function returns or throws; both ways out install the standing guard. That is the fixed one, not
// whatever was set before, so calls must not be nested.
bool readGivenUpByBreak(const std::function<void()>& read) {
  Console& c = console();
  bool broken = false;
  c.setBreakGuard([&broken] {
    showBreakRefusal();
    broken = true;
    return false;
  });
  try {
    read();
  } catch (...) {
    installBreakGuard();
    throw;
  }
  installBreakGuard();
  return broken;
}

char askKeyOnBar(std::string_view prompt, std::string_view allowed) {
  console().promptBar();
  return askOnRow(prompt, allowed);
}

char askKeyOnClearedRow(std::string_view prompt, std::string_view allowed) {
  Console& c = console();
  // Keys typed ahead must not answer a question that was not yet on the screen.
  c.flushKeyboard();
  c.moveCursor(kBarRow, 0);
  c.clearToLineEnd();
  c.clearBelow();
  c.printNormal(prompt);
  return readKeyAnswer(allowed, EscKey::Refused);
}

bool isEndEntry(std::string_view answer) { return toUpper(answer) == "ENDENTRY"; }

void showOnBarRow(std::string_view text) {
  Console& c = console();
  c.moveCursor(kBarRow, 0);
  c.clearToLineEnd();
  c.clearBelow();
  c.printNormal(text);
}

}  // namespace korvinex::korvine4
