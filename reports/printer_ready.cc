#include "reports/printer_ready.h"

#include <string_view>

#include "common/console.h"

namespace korvinex::korvine6 {

namespace {

constexpr std::string_view kPrinterNotReady = "PRINTER NOT READY";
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

void askUntilPrinterReady(const std::function<void()>& ask) {
  do {
    ask();
  } while (!printerReadyOrSaySo());
}

}  // namespace korvinex::korvine6
