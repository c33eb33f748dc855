// Option 7: records added at the end of an existing data file, fixed-length
// or not, and the switch to updating the file in place afterwards.
#pragma once

#include "data_entry/entry_job.h"

namespace korvinex::korvine4 {

// The append job: the file opened and positioned at the end of its data,
// the prompts set up (or, coming from option 9, only the fields per screen),
// the records entered, and for a fixed-length file the question whether to
// update it now.
[[noreturn]] void runAppendJob(EntryJob& job);

}  // namespace korvinex::korvine4
