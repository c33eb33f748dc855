/*
 * Asks the printer questions of the reports and tests the printer after an answer, saying so on
 * the bottom row when it is not ready.
 */
#include "reports/printer_ready.h"

#include <string_view>

#include "common/answers.h"
#include "common/console.h"

namespace korvinex::korvine6 {

namespace {

constexpr std::string_view kPrinterNotReady = "PRINTER NOT READY";
constexpr std::string_view kAskPause = "Pause for paper/label/envelope changes (Y/N) -===>";
constexpr int kPauseMs = 2000;

}  // namespace

bool printerReadyOrSaySo() {
  Console& c = console();
  if (c.printerReady(0)) return true;
  c.moveCursor(kRows - 1, 0);
  c.clearToLineEnd();
  c.printBlink(kPrinterNotReady);
  c.delayMs(kPauseMs);
  return false;
}

bool askPaperPause() {
  console().promptBar();
  printInBar(kAskPause);
  return readKeyAnswer("YN", EscKey::Refused) == 'Y';
}

void askUntilPrinterReady(const std::function<void()>& ask) {
  // The question comes before the first test, so it is put at least once even when the printer is
  // ready already.
  do {
    ask();
  } while (!printerReadyOrSaySo());
}

}  // namespace korvinex::korvine6
