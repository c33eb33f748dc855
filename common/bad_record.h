// The screen of a job that stops at a record it cannot take as it stands: a
// line that does not split into the file's fields (an extra comma, an
// unbalanced quote, a word-processing control line), or a record whose
// values would not read back from the line that would be written (a double
// quote where the line puts quotes). The job stops there, nothing of it
// half-written, and the user is told which record to repair.
#pragma once

#include <cstdint>

namespace korvinex {

// Clears the screen and writes the misaligned-record lines, then "THE FIRST
// SUCH RECORD IS RECORD NUMBER " and the number when it is above 0. The
// cursor is left on the next line for what the job says next.
void showMisalignedRecord(int32_t recordNumber);

// The same for a record whose line would not give its values back.
void showUnwritableRecord(int32_t recordNumber);

}  // namespace korvinex
