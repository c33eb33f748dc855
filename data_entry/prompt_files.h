// The prompts of a job from a stored prompt file, their display form, and the
// question at the end of a job that stores them: the prompt-file dialogue
// with the history of the last eight files, trimming, the display-length
// set-up and the prompt-store question.
#pragma once

#include "data_entry/entry_job.h"

namespace korvinex::korvine4 {

// Offers the stored prompt files; true when one was taken (its prompts and
// last-field type set, trimmed and given their display length), false when
// the user answered RETURN (the prompts are then named).
bool runPromptFileDialogue(EntryJob& job);

// Every prompt loses its trailing blanks; the longest length is noted.
void trimPrompts(EntryJob& job);

// Sets the display length (option 6: the longest prompt, at most 30; else
// asked, 0 to 30, and shown for approval) and rebuilds the display prompts.
void setDisplayLength(EntryJob& job);

// The display prompt of every field: the first L characters of its prompt,
// filled with blanks to exactly L.
void rebuildDisplayPrompts(EntryPrompts& prompts);

// The prompt-store question at the end of a job: records the last name in
// the history, then stores the display prompts under the name typed, or
// nothing on RETURN.
void askPromptStore(EntryJob& job);

}  // namespace korvinex::korvine4
