// The field-count test of a data file (from its first record, with
// "ZXYXTESX.$$$") and the tests that decide whether the files named for one
// job fit together: field limits, merge compatibility, distinct names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/work_files.h"
#include "korvinex/session.h"

namespace korvinex::main_program {

struct FieldCount {
  int32_t fields = 1;         // items in the first record (any number; 40 accepted)
  std::string lastFieldType;  // "C", "N", or empty for an empty or blank first line
};

// Counts the fields of the first record of the file, showing "Testing for
// Number of Fields". Commas inside quoted items do not count. A file that
// cannot be opened or holds no line counts as one empty field. A failure to
// create the test file is the record layer's "ME".
FieldCount testFieldCount(std::string_view fileName);

// Runs the test on the job's input file and, if given, its merge file, and
// makes the checks in their order (options 1 to 5 and 8: the 40-field
// limit, the same field count, the same last-field type; options 7 and 9:
// the 40-field limit). Sets fieldCount and lastFieldType of session.job. A
// refusal shows its message, pauses 2000 ms and throws BackToMenu.
void testJobFields(Session& session);

// The refusal text for a name of the job, or empty when it may be used.
std::string_view mergeNameRefusal(const JobParameters& job, std::string_view merge);
std::string_view outputNameRefusal(const JobParameters& job, std::string_view output);
std::string_view rejectNameRefusal(const JobParameters& job, std::string_view reject);

}  // namespace korvinex::main_program
