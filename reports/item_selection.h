// The item selection that every report kind shares: which fields print, in
// which order, with which qualifier, decimal places, width and heading.
#pragma once

#include <string_view>

#include "reports/report_design.h"
#include "reports/report_session.h"

namespace korvinex::korvine6 {

// The most items the design's kind takes, never more than the file's fields.
int itemMaximum(const ReportSession& session, const ReportDesign& design);

// Asks the items one by one until the maximum or an empty answer after the
// first; the decimal places of every field start unset. ESC at the decimal
// places throws BackToMenu.
void selectItems(ReportSession& session, ReportDesign& design);

// The qualifier an item answer ends in (in capitals): 'N' for "N" and "NS",
// 'J', 'S' for a later label item, else 0; ns tells an "NS".
char qualifierOf(std::string_view answer, const ReportDesign& design, int item, bool& ns);

}  // namespace korvinex::korvine6
