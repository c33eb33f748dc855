// Printing the record on the review screen: as a label of chosen fields or
// as the entire record with its prompts, by a print definition made at the
// first print and reused until it is cancelled or a new one is asked for;
// the printer check and its switch.
#pragma once

#include "data_entry/entry_job.h"

namespace korvinex::korvine4 {

// P (newFormat false) or N and PR (true) at the review screen. Comes back
// for the review screen to be shown again from field 1; a printer that is
// not ready is reported and leaves the record as it is.
void printFromReview(EntryJob& job, bool newFormat);

}  // namespace korvinex::korvine4
