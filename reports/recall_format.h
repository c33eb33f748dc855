// Menu choice R: a report design recalled from a report-format file, to run
// at once without the preparation questions.
#pragma once

#include <optional>

#include "reports/report_design.h"
#include "reports/report_session.h"

namespace korvinex::korvine6 {

// Asks for the file until one holds a design for this data file: the
// design, its headings also the formatted prompts of their fields for this
// report (session.formattedPrompts); nullopt when no name is given. "//"
// runs the DOS escape.
std::optional<ReportDesign> askRecalledFormat(ReportSession& session);

}  // namespace korvinex::korvine6
