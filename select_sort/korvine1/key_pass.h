// The key pass: one sequential pass over the input file and the second
// file that gives every record its selection marker and its sort key,
// writes them to the key work file "ZXYXWORX.$$$", appends lines 2 and 3 to
// the hand-off file and chains the sort (options 1 and 3) or the merge
// (option 2).
#pragma once

#include <cstdint>
#include <string>

#include "common/record.h"
#include "common/selection.h"
#include "common/work_files.h"
#include "select_sort/korvine1/korvine1_job.h"

namespace korvinex::korvine1 {

inline constexpr int kInputChannel = 1;
inline constexpr int kKeyChannel = 2;

// Applies the key forms of the job's sort fields to the record in place:
// every L, then every Z, then every D and E (one date order for the job).
// Returns how many date fields were too short to convert (left unchanged).
int applyKeyForms(const Korvine1Job& job, Record& record);

// The key text of a record whose key forms are applied: the numeric key, or
// the character key fields fitted to their widths and the sequence number;
// then the marker ("*", "#" or empty). Option 2 keeps only the marker, "#"
// when there is none.
std::string keyTextOf(const Korvine1Job& job, const Record& record, int sequence, int tieCode,
                      const std::string& marker);

// What is wrong with the record a job stops at.
enum class BadRecord {
  Misaligned,  // its line does not hold the file's fields (or one key too many)
  Unwritable,  // its values would not read back from the line to be written
};

// A bad record (recordNumber > 0, shown as the first such record) or one key
// too many (0): its screen (common/bad_record.h), the input file closed, the
// key work file and the hand-off file removed, and the chain back to
// KORVINEX. The user must repair the file, so nothing of the job is kept.
// Move fields stops the same way.
[[noreturn]] void stopForBadRecords(const Korvine1Job& job, int32_t recordNumber,
                                    BadRecord kind = BadRecord::Misaligned);

// How the pass reads an input file whose lines are all record lines (it
// ends with a line end, its last line not blank): in blocks of records that
// workers turn into key lines, applied in record order, when the job has no
// review, memory monitor or record-number list; or record by record through
// the channel, as every other file. Both give the same files and screens;
// tests set the way.
enum class KeyPassReading { InBlocks, RecordByRecord };
void setKeyPassReading(KeyPassReading how);

// Runs the pass and chains the next program; never returns. A record that
// does not hold exactly the job's fields on its own line, or more key lines
// than the record count, stops the job: the key-count screen, the work files
// removed, and the chain back to KORVINEX.
[[noreturn]] void runKeyPass(const Korvine1Job& job, SelectionLists& lists);

}  // namespace korvinex::korvine1
