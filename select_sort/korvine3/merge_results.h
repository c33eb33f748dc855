// What KORVINE3 leaves in memory for the output stage it loads as an overlay:
// the items of lines 3 and 4 of the hand-off file, the order and position
// tables, the position counter and the blank line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvinex {

// Line 3 (14 items, written by KORVINE1) and line 4 (3 items, written by
// KORVINE2 for a sort) of "ZXYXUESX.$$$"; empty or 0 where not read.
struct MergeJob {
  std::string option;
  std::string inputFile;
  std::string mergeFile;
  int32_t recordCount = 0;
  int32_t longestRecord = 0;
  std::string outputFile;
  std::string rejectedFile;
  std::string item19;
  int32_t outputRecordLength = 0;  // 0: variable-length output
  std::string order;
  std::string keyType;
  std::string inputForm;  // "R" fixed length, "S" variable, empty not tested
  std::string mergeForm;
  std::string workDrive;
  int32_t runs = 0;  // as read from line 4
  double comparisons = 0;
  double exchanges = 0;
};

struct MergeResults {
  MergeJob job;
  // Indexed from 1. Options 1 and 3: order[p] is the record number at output
  // position p, 0 for an excluded record; position[r] is the output position
  // of record r. Option 2: order[k] is 1 for an included record k, else 0.
  std::vector<int32_t> order;
  std::vector<int32_t> position;
  // Options 1 and 3: positions filled; option 2: markers read plus 1.
  int32_t positionCounter = 0;
  std::string blankLine;  // spaces as long as the longest record, at most 2880
};

}  // namespace korvinex
