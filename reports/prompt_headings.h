// The prompt file that gives a report its headings (and the label formats
// their printed prompts): offered from the history by number or typed,
// checked against the data file, shown for approval, and kept for every
// later report of the run.
#pragma once

#include "reports/report_session.h"

namespace korvinex::korvine6 {

// The prompt-file dialogue: true when prompts are accepted (now, or for an
// earlier report of the run, which asks nothing), false when the user wants
// to type the headings. ESC at the approval throws BackToMenu.
bool askPromptFileForHeadings(ReportSession& session);

// The field list's entries before the first item is chosen: the prompts
// when a prompt file was accepted, each filled with dots to the longest
// prompt, otherwise the values of the record shown last.
FieldTable fieldListBeforeItems(const ReportSession& session);

}  // namespace korvinex::korvine6
