// The report-format file: a report design stored after its report has run
// and recalled with R. A header line of 17 items, one line of 5 items per
// report item, one line per subtotal category, all written with writeItems
// and read back by position. A recalled design is checked value by value,
// since the file may have been edited by hand.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "reports/report_design.h"
#include "reports/report_session.h"

namespace korvinex::korvine6 {

// Writes the design on the open channel. The heading stored for an item of
// a label format is its field's formatted prompt (PROMPTS, cut or filled to
// the prompt print length; blanks for a field without one).
void writeReportFormat(int channel, const ReportDesign& design, int fieldCount,
                       const std::vector<std::string>& prompts);

// The first text the format would write between double quotes that holds a
// double quote itself (a heading from a prompt file made by hand, a category
// of a format edited by hand): it would cut its item when read back. Empty
// when every text can be stored.
std::string textHoldingQuotes(const ReportDesign& design, const std::vector<std::string>& prompts);

// Reads a design from the open channel (its end handler set) for the
// session's data file: nullopt when the file ends before the last item
// expected, is for another number of fields, or holds a value no design
// has. The headings of the items are in the design; every place not stored
// is as a fresh design has it.
std::optional<ReportDesign> readReportFormat(int channel, const ReportSession& session);

}  // namespace korvinex::korvine6
