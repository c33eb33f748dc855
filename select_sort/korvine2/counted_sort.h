// The counted sort of option 3: a quicksort over a chunk of key texts that
// first disturbs a presorted input with fixed exchanges, takes the median of
// three as its pivot, partitions by pivot chasing in the job's order, and
// counts its comparisons and exchanges so that the progress display and the
// job's statistics can show them.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "common/text_order.h"

namespace korvinex::korvine2 {

// The counts of the counted sort; they run on across chunks and passes.
struct SortCounts {
  double comparisons = 0;
  double exchanges = 0;
  double lastDisplay = 0;  // the comparison count at the last progress display
};

// One element of a chunk: its key text as read, the value of that text (used
// only for numeric keys) and its companion, the record number.
struct CountedElement {
  std::string_view text;
  double value = 0;
  int32_t recordNumber = 0;
};

// How the partition compares: texts by the text ordering or values, in the
// job's order ("A" key(i) <= key(j), "D" key(i) >= key(j)).
struct CountedOrder {
  bool numeric = false;
  bool descending = false;
};

// Sorts the chunk into the job's order. Every partition comparison adds one to
// counts.comparisons, every partition exchange one to counts.exchanges; each
// time the comparisons exceed counts.lastDisplay by exactly 100, lastDisplay
// takes their value and display(counts) is called.
void countedSort(std::span<CountedElement> elements, CountedOrder order, SortCounts& counts,
                 const std::function<void(const SortCounts&)>& display);

}  // namespace korvinex::korvine2
