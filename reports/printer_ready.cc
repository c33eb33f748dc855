/*
 * Guards the moments before the printer is written to. An answer is tested for "?" before the
 * printer is checked, so leaving for the menu does not depend on the printer.
 */
#include "reports/printer_ready.h"

#include <string_view>

#include "common/answers.h"
#include "common/console.h"
#include "common/errors.h"

namespace korvinex::korvine6 {

namespace {

constexpr std::string_view kPrinterNotReady = "PRINTER NOT READY";
constexpr std::string_view kAskPause = "Pause for paper/label/envelope changes (Y/N) -===>";
constexpr std::string_view kBackToMenu = "?";

}  // namespace

bool printerReadyOrSaySo() {
  Console& c = console();
  if (c.printerReady(0)) return true;
  c.moveCursor(kRows - 1, 0);
  c.clearToLineEnd();
  c.printBlink(kPrinterNotReady);
  c.delayMs(kMessagePauseMs);
  return false;
}

bool askPaperPause() {
  console().promptBar();
  printInBar(kAskPause);
  return readKeyAnswer("YN", EscKey::Refused) == 'Y';
}

std::string printerQuestionAnswer(std::string answer) {
  if (answer == kBackToMenu) throw BackToMenu{};
  return answer;
}

std::string askUntilPrinterReady(const std::function<std::string()>& ask) {
  // A printer that is not ready discards the answer just given, and ASK must supply a fresh one;
  // the caller gets the answer that came directly before a successful check.
  for (;;) {
    std::string answer = printerQuestionAnswer(ask());
    if (printerReadyOrSaySo()) return answer;
  }
}

}  // namespace korvinex::korvine6
