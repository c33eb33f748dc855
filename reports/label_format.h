// The label format ("LFP" to the printer, "LFS" to the screen): every chosen
// field on its own line at the tab position, with its prompt if asked, long
// values wrapped into the total line width; the comment after a block.
#pragma once

#include "common/record.h"
#include "reports/report_design.h"
#include "reports/report_engine.h"

namespace korvinex::korvine6 {

// The label format to the printer: the tab position (an empty answer goes
// back to the report menu) and the total line width.
void askLabelFormatLayout(ReportDesign& design);

// The items of one record: with prompts the formatted prompt and ": " at
// the tab and the value after them, further pieces under its first
// character; without, the value at the tab. An empty value still prints
// its line.
void printLabelFormatItems(ReportRun& run, const Record& record);

// The comment after a block on the printer with pauses: asked on the
// screen under the record's fields, printed at the tab when one is typed.
void printComment(ReportRun& run, const Record& record);

}  // namespace korvinex::korvine6
