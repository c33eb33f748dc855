// The prompt file that gives a report its headings (and the label formats
// their printed prompts): offered from the history by number or typed,
// checked against the data file, shown for approval, and kept for every
// later report of the run.
#pragma once

#include "reports/report_design.h"
#include "reports/report_session.h"

namespace korvinex::korvine6 {

// The prompt-file dialogue: true when prompts are accepted (now, or for an
// earlier report of the run, which asks nothing), false when the user wants
// to type the headings. A label format then has its prompt print length
// chosen. ESC at the approval throws BackToMenu.
bool askPromptFileForHeadings(ReportSession& session, ReportDesign& design);

// The prompt print length of a label format and its formatted prompts
// (session.formattedPrompts): 0 for the tabular block format, otherwise
// asked (0 to 30) and the prompts shown until they look right.
void askPromptPrintLength(ReportSession& session, ReportDesign& design);

// A label format has prompts to print with its data (session.formattedPrompts):
// a prompt file was accepted, or the design was recalled with them.
bool labelFormatHasPrompts(const ReportSession& session, const ReportDesign& design);

// The field list's entries before the first item is chosen: with accepted
// prompts each prompt filled with dots to the longest, for every kind (a
// label format may print them shorter, the block format not at all, but its
// fields are chosen by what they are); without prompts, the values of the
// record shown last.
FieldTable fieldListBeforeItems(const ReportSession& session);

}  // namespace korvinex::korvine6
