// The two lines KORVINE1 appends to the hand-off file for the programs after
// it: line 2 for the sort, line 3 for the merge and the output stage.
#pragma once

#include <string>

#include "common/job_parameters.h"

namespace korvinex::korvine1 {

inline constexpr int kHandOffChannel = 20;

// Appends lines 2 and 3 (common/job_parameters.h: SortPassLine, MergeLine)
// to the hand-off file. keyType is the key type as settled for the job.
void appendSortLines(const JobParameters& line1, const std::string& keyType);

}  // namespace korvinex::korvine1
