// The hand-off file as KORVINE1 meets it: line 1 read by position (40 items
// of the types KORVINEX writes), and lines 2 and 3 appended for the sort and
// the merge that follow.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/record_file.h"

namespace korvinex::korvine1 {

inline constexpr const char* kHandOffFile = "ZXYXUESX.$$$";
inline constexpr int kHandOffChannel = 20;
inline constexpr int kHandOffItems = 40;

// The items of line 1, numbered from 1 as the hand-off table numbers them.
struct HandOffLine {
  std::vector<Item> items;
  const std::string& text(int k) const;
  int32_t integer(int k) const;
  double real(int k) const;
  char letter(int k) const;  // first character of a text item, 0 if empty
};

// True for the items KORVINEX writes as integers and reals.
bool isIntegerItem(int k);
bool isRealItem(int k);

// Reads the 40 items of line 1 from the open channel. The end of the file
// before the last item throws as the channel says (EndOfFile or "EF").
HandOffLine readHandOffLine1(int channel);

// Appends line 2 (record count, order, key type, work drive, memory-monitor
// flag) and line 3 (items 1, 2, 3, 4, 5, 17, 18, 19, 20, 21, the key type,
// 30, 31, 32) to the hand-off file. keyType is the key type as settled for
// the job.
void appendSortLines(const HandOffLine& line1, const std::string& keyType);

}  // namespace korvinex::korvine1
