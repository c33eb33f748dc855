// The selection criteria of a job: options 2 and 3 (records into a new file)
// and, on request, option 4 (printed output). A field test with its
// comparator and values, a record-position test, or (options 2 and 3) the
// user's own choice record by record; then the optional rejected-records file.
#pragma once

#include "korvinex/session.h"

namespace korvinex::main_program {

// Asks the selection kind and its test for session.job.option ("2", "3" or
// "4"); fills items 9 to 16, 23 to 29 and 34 to 39 (option 2 also the key
// field, item 7) and writes "ZXYXCOMX.$$$" for a list. ESC at a one-key
// question or an empty comparison field throws BackToMenu.
void askSelection(Session& session);

// Options 2 and 3: "FILE for rejected records (RETURN=NONE)". Fills
// rejectFile (empty for none) after the name checks against the output,
// input and merge files, the overwrite question and the create test.
void askRejectedFile(Session& session);

}  // namespace korvinex::main_program
