// The record display: the records of the job's input file (then its merge
// file) one at a time with their fields numbered, paged with N, printed with
// P, left with RETURN.
#pragma once

#include "korvinex/session.h"

namespace korvinex::main_program {

// Shows the records of session.job's input and merge file (fieldCount items
// per record, "Record n" while n does not exceed recordCount). RETURN
// returns with session.fieldTable holding the record last shown; ESC throws
// BackToMenu. The printer question is asked on the first print of the job
// (session.printerUses).
void showRecordDisplay(Session& session);

}  // namespace korvinex::main_program
