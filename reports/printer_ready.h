// The printer questions of the reports: the paper pause, and the questions
// ("turn the printer on", "insert a new page") after which the printer is
// written to, where a destination that cannot take the job is said at once
// and the question asked again.
#pragma once

#include <functional>
#include <string>

namespace korvinex::korvine6 {

// True when the printer is ready; otherwise "PRINTER NOT READY" blinks on
// the bottom row for a pause.
bool printerReadyOrSaySo();

// "Pause for paper/label/envelope changes (Y/N)", on the prompt line
// without a hint: only Y or N, ESC refused like any other key.
bool askPaperPause();

// The answer to a question asked before the printer is written to, as
// given: "?" leaves for the report menu (BackToMenu) instead, so a printer
// that never becomes ready cannot hold the user.
std::string printerQuestionAnswer(std::string answer);

// Runs ASK (a question before the printer is written to; it returns the
// answer) until the printer is ready after it: otherwise "PRINTER NOT READY"
// blinks on the bottom row for a pause and ASK runs again. The answer "?"
// leaves for the report menu (printerQuestionAnswer). Returns the last
// answer.
std::string askUntilPrinterReady(const std::function<std::string()>& ask);

}  // namespace korvinex::korvine6
