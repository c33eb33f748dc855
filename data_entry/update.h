// Option 9: a fixed-length file updated in place. Records reached by number,
// forward and back, or through the key index; each shown on the review
// screen and written back into its own place when it was changed; the stop
// dialogue, and the switch to adding records.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "data_entry/entry_job.h"

namespace korvinex::korvine4 {

// The update job: the file opened as a fixed-length file, the prompts set
// up (coming from option 7 only the fields per screen; after the restart
// nothing), the index question, then the access menus until the stop.
[[noreturn]] void runUpdateJob(EntryJob& job);

// Opens the data file as a fixed-length file (records of the record length
// and CR LF, one record of buffer for seekRecord), with its end handler.
void openFixedLength(const EntryJob& job);

// The fields of a fixed-length record as the update splits it, once the
// blanks at the end of the line are removed: fields 1 to n - 1 from the
// left, each quoted one to its closing quote, each other to the next comma;
// the last field from the right end of the line. VALUES gets n views into
// LINE; one not found is empty.
void splitRecordFields(std::string_view line, std::span<std::string_view> values);
// Field K (from 0) of N by the same split, the others not taken.
std::string_view recordField(std::string_view line, size_t n, size_t k);

}  // namespace korvinex::korvine4
