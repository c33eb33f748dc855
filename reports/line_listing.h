// The line listings: the quick listings "S" and "P" and the designed
// reports "DS" and "DP". Their paper questions, their own output set-up,
// headings, screen and printer pages, record lines and totals line, all on
// the report engine.
#pragma once

#include "common/record.h"
#include "reports/report_design.h"
#include "reports/report_engine.h"

namespace korvinex::korvine6 {

// The paper width (page length, and for "P" the columns), and for a
// designed printer report the characters across the page, which are the
// printer width (6 less with record numbers).
void askPaperWidth(ReportDesign& design);

// The kind's questions after the disk output question: the title, and on
// the printer the pause and "Turn PRINTER ON..." ("?" throws BackToMenu).
void setUpLineListing(ReportRun& run);

// The first screen or page, once the output is open: its headings.
void startLineListing(ReportRun& run);

// Before each record to print: the screen pause after 20 records (false
// when END stops the report) and the page feed of the printer.
bool beforeListingRecord(ReportRun& run);

// The record line, counted, and the record added to the totals.
void printListingRecord(ReportRun& run, const Record& record);

// After the last input file: the totals line.
void printTotalsLine(ReportRun& run);

// The record line of the items, without its line end.
std::string listingLine(const ReportRun& run, const Record& record);

}  // namespace korvinex::korvine6
