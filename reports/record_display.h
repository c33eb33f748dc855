// The record display before each report design and before an added field:
// the input records one at a time with their fields numbered, paged with N,
// printed with P, left with RETURN.
#pragma once

#include "reports/report_session.h"

namespace korvinex::korvine6 {

// Shows the records of the job's input files in turn, starting again at the
// first after the last. RETURN returns with session.shownRecord holding the
// record last shown (empty fields when the files hold none, which is said
// once). The printer question is asked at the first print of the design
// (session.displayPrinterAsked).
void showRecordDisplay(ReportSession& session);

}  // namespace korvinex::korvine6
