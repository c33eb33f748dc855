// The printer questions of the reports ("turn the printer on", "insert a new
// page") are answered before the printer is written to: a destination that
// cannot take the job is said at once, and the question asked again.
#pragma once

#include <functional>

namespace korvinex::korvine6 {

// True when the printer is ready; otherwise "PRINTER NOT READY" blinks on
// the bottom row for a pause.
bool printerReadyOrSaySo();

// Runs ASK (the question and its answer; it may leave with BackToMenu) until
// the printer is ready after it: otherwise "PRINTER NOT READY" blinks on the
// bottom row for a pause and ASK runs again.
void askUntilPrinterReady(const std::function<void()>& ask);

}  // namespace korvinex::korvine6
