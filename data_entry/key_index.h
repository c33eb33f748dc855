// The in-memory key index of option 9 and the search through it: the index
// question, the build with its memory check, the comparator menu and its
// values, the search from the last hit, and the search header of the review
// screen. Entry e of the index is always record e of the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data_entry/entry_job.h"

namespace korvinex::korvine4 {

// Characters of a field a character index keeps at most.
inline constexpr int kMaxIndexLength = 60;

struct KeyIndex {
  int field = 0;       // 1..n; 0: no index
  char type = 'C';     // 'C' character (also for L and Z), 'N' numeric
  char qualifier = 0;  // 'L' last name, 'Z' ZIP, or none
  int length = 0;      // c, the characters kept of a character key
  int32_t filled = 0;  // entries the build filled, 1..filled
  // Character entries one after another, entry e ending at ends[e - 1].
  std::string text;
  std::vector<size_t> ends;
  std::vector<double> values;  // numeric entries
};

struct SearchState {
  std::string comparator;  // "EQ" ... "BT", "CTALL", "CTANY"; empty for none
  std::string value;       // the one search value
  std::string lower, upper;
  std::vector<std::string> patterns;  // CTALL, CTANY: 1..5
  int32_t lastHit = 0;                // 0 before the first hit
};

// The index question, and the build when it is answered Y; asked again
// after a build that ran short of memory. Returns with INDEX built, or
// without an index (field 0) for N. Sets job.indexBuilt.
void askForIndex(EntryJob& job, KeyIndex& index);

// The comparator menu and the values of a new search on a built index.
void askSearch(EntryJob& job, const KeyIndex& index, SearchState& search);

// The first entry after the last hit that passes the search: its number, the
// last hit becoming it; or 0 after "END OF FILE - KEY NOT FOUND".
int32_t searchIndex(const KeyIndex& index, SearchState& search);

// " COMPARATOR=>" and the comparator or "NONE", "  INDEX FIELD=> " and the
// field or "NONE", and for an index "  TYPE=>" and its type.
std::string searchHeader(const KeyIndex& index, const SearchState& search);

// For the tests of a memory shortage: what the build takes as the free
// memory (largestFreeBlock unless set; nullptr restores it).
using FreeMemoryFunction = int64_t (*)();
void setFreeMemoryForTesting(FreeMemoryFunction freeMemory);

}  // namespace korvinex::korvine4
