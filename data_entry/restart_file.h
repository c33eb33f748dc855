// The restart that frees a key index before another is built: the job state
// in "ZXYXDIMX.$$$", KORVINE4 chained anew, the state read back in the new
// run, which starts afresh in every other respect.
#pragma once

#include "data_entry/entry_job.h"

namespace korvinex::korvine4 {

// Writes the restart file for an option-9 job (under a temporary name,
// renamed when complete), says so, restores the break handling, closes
// every file and chains KORVINE4.EXE.
[[noreturn]] void restartForNewIndex(EntryJob& job);

// Reads and deletes the restart file: true with the job state set (display
// prompts rebuilt, job.restarted set), false when there is none. A file
// that ends early is removed and raises "EF".
bool readRestartFile(EntryJob& job);

}  // namespace korvinex::korvine4
