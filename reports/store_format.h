// After a report has run: its design stored in a report-format file under a
// name the user gives, so that R runs it again without the preparation.
#pragma once

#include "reports/report_design.h"
#include "reports/report_session.h"

namespace korvinex::korvine6 {

// Asks for the file and writes the design into it; an empty answer stores
// nothing. A name of the prompt file or an input file is refused; an old
// file is replaced only when the user says so (ESC there throws
// BackToMenu) and only by a complete new one. A file that cannot be written
// ("ME", "IF", "DW") shows the error screen and the name is asked again.
void offerToStoreFormat(const ReportSession& session, const ReportDesign& design);

}  // namespace korvinex::korvine6
