// The merge loop of KORVINE3: the heads of the sorted runs, kept in the
// order the job's keys define, emit every run line once in merged order.
// The heads are ordered as a full bubble sort orders them after every
// emitted line. That order is the keys' order, equal keys taken by when
// their heads were read: at the start the lower run first, later the head
// read last first (the bubble sort moves a new first head only past heads
// strictly before it, so it stays ahead of every equal one). A tree of the
// heads with that tie rule picks the same head with a handful of
// comparisons per line, for any number of runs.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "common/text_order.h"
#include "select_sort/shared/fast_sort_collation.h"

namespace korvinex::korvine3 {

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
  // The key ends with the "*" of a record the selection excluded; set by
  // the reader of the run files, which has the key's bytes at hand (the
  // merge takes the lines of many runs in turn, and would wait for them).
  bool excluded = false;
};

// Whether a key ends with the "*" of an excluded record.
inline bool isExcludedKey(std::string_view key) { return !key.empty() && key.back() == '*'; }

// A head: the next line of one run, with the key's comparison form.
struct MergeHead {
  RunLine line;
  int run = 0;  // 0-based index of the run it is read from
  // Among equal keys the lower goes first: the run at the start, then ever
  // lower for each head read during the merge.
  int64_t tie = 0;
  PackedCollation packed;
  uint64_t packedAfter = 0;  // the collation values 21 to 30 (collatedPrefix)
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
  // a is emitted before b: in order by key, equal keys by their tie.
  bool before(const MergeHead& a, const MergeHead& b) const;
  // The collation values a PackedCollation holds.
  static constexpr size_t kPackedValues = 20;

 private:
  // Inline: the merge compares heads in its innermost loop.
  int compare(const MergeHead& a, const MergeHead& b) const;
  MergeCollation collation_;
  bool descending_;
};

inline int HeadOrder::compare(const MergeHead& a, const MergeHead& b) const {
  switch (collation_) {
    case MergeCollation::FastSortText:
      // Keys of up to 30 characters are ordered by their packed values
      // and lengths alone, without a look at their texts.
      if (a.packed != b.packed) return a.packed < b.packed ? -1 : 1;
      if (a.packedAfter != b.packedAfter) return a.packedAfter < b.packedAfter ? -1 : 1;
      if (a.line.key.size() <= kPackedValues + 10 && b.line.key.size() <= kPackedValues + 10) {
        return a.line.key.size() == b.line.key.size()
                   ? 0
                   : (a.line.key.size() < b.line.key.size() ? -1 : 1);
      }
      return compareCollatedAfterPacked(a.line.key, b.line.key);
    case MergeCollation::FastSortReal:
      return a.realOrder < b.realOrder ? -1 : (a.realOrder > b.realOrder ? 1 : 0);
    case MergeCollation::Text:
      return compareText(a.line.key, b.line.key);
    case MergeCollation::Number:
      return a.value < b.value ? -1 : (a.value > b.value ? 1 : 0);
  }
  return 0;
}

inline bool HeadOrder::outOfOrder(const MergeHead& a, const MergeHead& b) const {
  const int c = compare(a, b);
  return descending_ ? c < 0 : c > 0;
}

inline bool HeadOrder::before(const MergeHead& a, const MergeHead& b) const {
  const int c = compare(a, b);
  if (c == 0) return a.tie < b.tie;
  return descending_ ? c > 0 : c < 0;
}

// n passes over the heads, exchanging neighbours that are strictly out of order.
void bubbleOrderHeads(std::vector<MergeHead>& heads, const HeadOrder& order);

// FullBubbleSort orders the heads after every line as described above;
// HeadTree picks the first head from a tree of the heads (the loser of each
// match kept at its node), replaying only the path of the head that changed.
enum class HeadOrdering { FullBubbleSort, HeadTree };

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

}  // namespace korvinex::korvine3
