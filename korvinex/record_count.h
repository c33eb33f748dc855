// Counting the records of a job's files: the quick check that reads only the
// first two lines and the tail by record position, the complete check that
// reads every line, the report, and option 9's need of fixed-length records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "korvinex/session.h"

namespace korvinex::main_program {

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

// Reads every line of the file. The end of the file ends the count; blank
// lines after the last record are not counted; an absent file counts as
// empty ("S").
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

}  // namespace korvinex::main_program
