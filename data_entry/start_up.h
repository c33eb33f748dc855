// The start of KORVINE4 and what every job shares on its way out: the
// prompt-file history, the screen and the Ctrl-C guard, the printer number,
// the abbreviation table, the job from the hand-off, the first record's
// values; then the job of the option (option 6 here). Going back to KORVINEX
// and the answer to the fixed-length record codes.
#pragma once

#include <string>
#include <vector>

#include "common/program_main.h"
#include "data_entry/entry_job.h"

namespace korvinex::korvine4 {

// What the frame knows of KORVINE4: its name and bar, the error screen's
// texts and names, Ctrl-C refused from its very start, the way back to
// KORVINEX and the fixed-length record codes; all of it on JOB.
ProgramInfo korvine4Program(EntryJob& job);

// The whole run: the start in its order, then the job of the option.
void runKorvine4(EntryJob& job);

// The abbreviation table of "globals": one entry of two items per line
// (blank lines after the last are none); a line with another number of
// items leaves the table unused (none at all).
std::vector<Abbreviation> readAbbreviations();

// The first item of "qvlptnum.cde" as an integer, or 0.
int readPrinterNumber();

// Back to KORVINEX: the last prompt-file name recorded in the history, the
// break handling restored, every file closed, KORVINEX.EXE chained.
[[noreturn]] void returnToKorvinex(const EntryJob& job);

// "RE", "ER" and "RU": a fixed-length file whose records are not all of one
// length. Shows the program's own lines and returns true, so that the frame
// goes back to KORVINEX; false for every other code.
bool answerRecordLengthError(const EntryJob& job, const std::string& code);

}  // namespace korvinex::korvine4
