// Labels ("L") and the record output they share with the label formats
// ("LF", also the first pass of the tabular block format): the output
// set-up questions, the copies of each record block, its record number, the
// pauses for paper and the lines between records.
#pragma once

#include "common/record.h"
#include "reports/report_engine.h"

namespace korvinex::korvine6 {

// The kind's questions after the disk output question: prompts with the
// data, the labels' tab position, the lines between records, the copies,
// the paper and the pause. Sets where the lines go (printer or screen).
void setUpLabels(ReportRun& run);

// The copies of one record's block with what follows each: false when END
// stops the report.
bool printLabelRecord(ReportRun& run, const Record& record);

// The lines of one label: an item and the "S" items after it on one line at
// the tab position, a line of empty values left out; then an empty line
// for each left out, so that every label has the same height.
void printLabelLines(ReportRun& run, const Record& record);

}  // namespace korvinex::korvine6
