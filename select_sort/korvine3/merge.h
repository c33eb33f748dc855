// The merge loop of KORVINE3: the heads of the sorted runs, kept in the
// order the job's keys define, emit every run line once in merged order.
// The heads are ordered as a full bubble sort orders them after every
// emitted line; re-inserting the one head that changed gives exactly that
// order at a fraction of the comparisons.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "select_sort/shared/fast_sort_collation.h"

namespace korvinex {

// How the keys of a job compare.
enum class MergeCollation {
  FastSortText,  // option 1, character keys: the fast sort's collation
  FastSortReal,  // option 1, numeric keys: the fast sort's real ordering
  Text,          // option 3, character keys: the text ordering
  Number,        // option 3, numeric keys: the value (a trailing marker is ignored)
};

MergeCollation mergeCollation(char option, bool numeric);

// One line of a run file: the record number and the key as read. The key
// is the reader's: it stays valid until that run is read again.
struct RunLine {
  int32_t recordNumber = 0;
  std::string_view key;
};

// A head: the next line of one run, with the key's comparison form.
struct MergeHead {
  RunLine line;
  int run = 0;  // 0-based index of the run it is read from
  PackedCollation packed;
  int64_t realOrder = 0;
  double value = 0;
};

class HeadOrder {
 public:
  HeadOrder(MergeCollation collation, bool descending)
      : collation_(collation), descending_(descending) {}
  // Fills the comparison form of the head's key.
  void prepare(MergeHead& head) const;
  // Strictly out of order: "A" key(a) > key(b), "D" key(a) < key(b).
  bool outOfOrder(const MergeHead& a, const MergeHead& b) const;

 private:
  int compare(const MergeHead& a, const MergeHead& b) const;
  MergeCollation collation_;
  bool descending_;
};

// n passes over the heads, exchanging neighbours that are strictly out of order.
void bubbleOrderHeads(std::vector<MergeHead>& heads, const HeadOrder& order);

// REQUIRES heads[1..] in order: moves heads[0] past every head it is
// strictly out of order with, as the first pass of the bubble sort does.
void reinsertFirstHead(std::vector<MergeHead>& heads, const HeadOrder& order);

enum class HeadOrdering { FullBubbleSort, ReinsertChanged };

// The merge loop: next(run, head) fills the head with the next line of run
// 0.. and its key's comparison form (as prepare does), false at the run's
// end; emit(line) receives every line in merged order. A run without any
// line is RuntimeError{"EF"}.
void mergeHeads(int runCount, const HeadOrder& order,
                const std::function<bool(int, MergeHead&)>& next,
                const std::function<void(const RunLine&)>& emit, HeadOrdering ordering);

// Merges runCount runs. next(run, line) reads the next line of run 0.. into
// line and returns false at the run's end; emit(line) receives every line in
// merged order. A run without any line is RuntimeError{"EF"}.
void mergeRuns(int runCount, const HeadOrder& order, const std::function<bool(int, RunLine&)>& next,
               const std::function<void(const RunLine&)>& emit, HeadOrdering ordering);

}  // namespace korvinex
