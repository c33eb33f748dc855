// Records typed field by field on the data-entry screen, shown on the review
// screen with their field changes and print choices, and written to the data
// file one by one; the end of entry. Options 6 and 7 enter records here;
// option 9 shows its records on the same review screen.
#pragma once

#include <optional>
#include <string>

#include "data_entry/entry_job.h"

namespace korvinex::korvine4 {

// Data entry until ENDENTRY: each record typed, reviewed and, once accepted,
// in the data file (open on kDataChannel) before the next is asked.
void enterRecords(EntryJob& job);

// The review screen of the record in job.values until RETURN accepts it,
// field changes and prints made on the way. Returns the record line to
// write: one that fits the record length where the file has one and reads
// back as its values. Option 9 writes only a changed record that splits
// into its fields: for any other none is returned, untested.
std::optional<std::string> reviewRecord(EntryJob& job);

// The record line of job.values by the record-line rule.
std::string recordLine(const EntryJob& job);

// The end of entry: the data file closed, the records added counted, the
// prompt-store question.
void endEntry(EntryJob& job);

}  // namespace korvinex::korvine4
