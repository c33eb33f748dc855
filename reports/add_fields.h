// Main-menu option 5: the type menu of the new field, the record display,
// the questions of the chosen type, then the copy that adds the field to
// every record.
#pragma once

#include "reports/report_session.h"

namespace korvinex::korvine6 {

// Runs option 5 to its end and chains KORVINEX.EXE: after the copy, after
// ESC at the type menu, or at once on a file that already has 40 fields.
// ESC at any other one-key question starts again at the type menu.
[[noreturn]] void addFields(ReportSession& session);

}  // namespace korvinex::korvine6
