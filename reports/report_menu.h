// The report menu: its choices, the record display before each, the
// preparation questions in their order, the run of the report and the
// dialogue after it, until the user goes back to the main menu.
#pragma once

#include "reports/report_session.h"

namespace korvinex::korvine6 {

// Never returns: an empty answer, or "N" to a different listing, closes all
// files and chains KORVINEX.EXE.
[[noreturn]] void reportMenu(ReportSession& session);

// The menu choice of an answer (in capitals), or an empty text when it is
// none of them.
std::string_view menuChoice(std::string_view answer);

}  // namespace korvinex::korvine6
