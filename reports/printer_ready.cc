#include "reports/printer_ready.h"

#include <string_view>

#include "common/console.h"

namespace korvinex::korvine6 {

namespace {

constexpr std::string_view kPrinterNotReady = "PRINTER NOT READY";
constexpr int kPauseMs = 2000;

}  // namespace

void askUntilPrinterReady(const std::function<void()>& ask) {
  Console& c = console();
  for (;;) {
    ask();
    if (c.printerReady(0)) return;
    c.moveCursor(kRows - 1, 0);
    c.clearToLineEnd();
    c.printBlink(kPrinterNotReady);
    c.delayMs(kPauseMs);
  }
}

}  // namespace korvinex::korvine6
