// Prompts typed field by field when no prompt file is taken, the questions
// that set the last-field type, and the fields per screen: the set-up every
// entry and update job goes through before its first record.
#pragma once

#include "common/field_list.h"
#include "data_entry/entry_job.h"

namespace korvinex::korvine4 {

// The whole prompt set-up: the prompt-file dialogue, or naming with the C/N
// question (and for options 7 and 9 its override question), trimming and
// the display length; then the fields per screen.
void setUpPrompts(EntryJob& job);

// What the field list shows while prompts are named or chosen: for fields
// 1..named the first 14 characters of the first-record value and of the
// prompt, each filled to 14, joined by ".."; beyond, the first-record value.
FieldTable guideEntries(const EntryJob& job, int named);
FieldTable guideEntries(const EntryJob& job);  // every field named

// 20 fields per screen for 10 fields or fewer; otherwise asked (10 or 20).
void askFieldsPerScreen(EntryJob& job);

}  // namespace korvinex::korvine4
