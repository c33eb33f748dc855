// What KORVINE3 leaves in memory for the output stage it loads as an overlay:
// the items of lines 3 and 4 of the hand-off file, the order and position
// tables (or the include table of a selection), the position counter and the
// blank line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/job_parameters.h"

namespace korvinex::korvine3 {

// Line 3 (written by KORVINE1) and line 4 (written by KORVINE2 for a sort)
// of "ZXYXUESX.$$$"; empty or 0 where not read.
struct MergeJob : MergeLine, SortTotals {};

struct MergeResults {
  MergeJob job;
  // Options 1 and 3, indexed from 1: order[p] is the record number at output
  // position p, 0 for an excluded record; position[r] is the output position
  // of record r, kept only for a job with a rejected-records file (which
  // alone finds records by their positions) and empty otherwise.
  std::vector<int32_t> order;
  std::vector<int32_t> position;
  // Option 2, the include table, indexed from 1: included[k] for an included
  // record k. A bit a record, so that it stays small at any size.
  std::vector<bool> included;
  // Options 1 and 3: positions filled; option 2: markers read plus 1.
  int32_t positionCounter = 0;
  std::string blankLine;  // spaces as long as the longest record, at most 2880
};

}  // namespace korvinex::korvine3
