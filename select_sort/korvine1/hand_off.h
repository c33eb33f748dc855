// The two lines KORVINE1 appends to the hand-off file for the programs after
// it: line 2 for the sort, line 3 for the merge and the output stage.
#pragma once

#include <string>

#include "common/job_parameters.h"

namespace korvinex::korvine1 {

inline constexpr int kHandOffChannel = 20;

// Appends line 2 (record count, order, key type, work drive, memory-monitor
// flag) and line 3 (items 1, 2, 3, 4, 5, 17, 18, 19, 20, 21, the key type,
// 30, 31, 32) to the hand-off file, with the types line 1 has. keyType is
// the key type as settled for the job.
void appendSortLines(const JobParameters& line1, const std::string& keyType);

}  // namespace korvinex::korvine1
