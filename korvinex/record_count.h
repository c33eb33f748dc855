// Counting the records of a job's files: the quick check that reads only the
// first two lines and the tail by record position, the complete check that
// reads every line, the report; the output-form and output-length questions,
// the conversion of option 10 and the disk change of option 11.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "korvinex/session.h"

namespace korvinex {

// Verdict of the quick check: "R" fixed length, "S" variable, empty when it
// cannot decide (small file, short records) and the complete check must count.
struct QuickCheckResult {
  std::string verdict;
  int32_t count = 0;        // the number of records when the verdict is "R"
  int32_t firstLength = 0;  // length of line 1, CR LF not counted
  int64_t bytesRead = 0;    // bytes read by record position (for the benchmark)
};

// The quick check of one file. Never throws a record-layer error: any error
// inside it only gives the verdict "S". The estimate is computed in 64 bits,
// so it stays right for files of millions of records.
QuickCheckResult quickCheck(std::string_view fileName);

// Result of the complete check of one file.
struct FileCount {
  int32_t count = 0;
  int32_t longest = 0;  // longest line, CR LF not counted
  std::string form;  // "R" every line of the first line's length and at least two lines, else "S"
};

// Reads every line of the file. The end of the file ends the count; an
// absent file counts as empty ("S").
FileCount completeCheck(std::string_view fileName);

// The record count of the job (options 1, 2, 3, 7, 9, 10): fills items 4, 5,
// 30 and 31 of session.job and shows the report. Option 10 and a job with a
// merge file go straight to the complete check; option 9 always makes the
// complete check after a quick "R" and returns without a report when the
// quick check finds the file variable (inputForm "S"). ESC at the report
// throws BackToMenu.
void countRecords(Session& session);

// Option 9 needs fixed-length records: when inputForm is not "R", shows the
// refusal, pauses 6000 ms and throws BackToMenu.
void requireFixedLength(const Session& session);

// Options 1, 2 and 3: "Output Fixed or Variable length records? (F/V)";
// fills outputRecordLength (0 for V). ESC or an empty length throws BackToMenu.
void askOutputForm(Session& session);

// The length question: at least the longest record + 2 and at most 32,762
// (a longer record could not be read back). An empty answer throws BackToMenu.
int32_t askOutputLength(const Session& session);

// Option 10 after its output file is named: the complete check, the length
// question and the conversion of the input into a fixed-length copy. Returns
// normally when the conversion is done (the main menu follows).
void convertToFixedLength(Session& session);

// Option 11: the disk-change prompt, one key (ESC included), disk buffers reset.
void changeDisks();

}  // namespace korvinex
