/*
 * Merges already sorted runs by holding one head line per run in a vector whose front is the next
 * line to emit. Each head gets its key's comparison form once, when it is read, so the repeated
 * comparisons need not parse or pack the key again. After a line is emitted, its run refills the
 * front head, which then moves back into place.
 */
#include "select_sort/korvine3/merge.h"

#include <utility>

#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_order.h"
#include "select_sort/shared/fast_sort_collation.h"

namespace korvinex {

// Any option other than '3' takes the fast sort's collations.
MergeCollation mergeCollation(char option, bool numeric) {
  if (option == '3') return numeric ? MergeCollation::Number : MergeCollation::Text;
  return numeric ? MergeCollation::FastSortReal : MergeCollation::FastSortText;
}

void HeadOrder::prepare(MergeHead& head) const {
  if (collation_ == MergeCollation::FastSortText) head.packed = packCollation(head.line.key);
  if (collation_ == MergeCollation::FastSortReal || collation_ == MergeCollation::Number) {
    head.value = valueOfText(head.line.key);
    head.realOrder = realOrderKey(head.value);
  }
}

int HeadOrder::compare(const MergeHead& a, const MergeHead& b) const {
  switch (collation_) {
    case MergeCollation::FastSortText:
      if (a.packed != b.packed) return a.packed < b.packed ? -1 : 1;
      // Equal packed forms do not settle the order, so the keys themselves decide.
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

// Equal keys are never out of order, so ties are not exchanged: a refilled head stays ahead of
// equal heads from other runs.
bool HeadOrder::outOfOrder(const MergeHead& a, const MergeHead& b) const {
  const int c = compare(a, b);
  return descending_ ? c < 0 : c > 0;
}

void bubbleOrderHeads(std::vector<MergeHead>& heads, const HeadOrder& order) {
  const size_t n = heads.size();
  for (size_t pass = 0; pass < n; ++pass) {
    for (size_t i = 0; i + 1 < n; ++i) {
      if (order.outOfOrder(heads[i], heads[i + 1])) std::swap(heads[i], heads[i + 1]);
    }
  }
}

void reinsertFirstHead(std::vector<MergeHead>& heads, const HeadOrder& order) {
  size_t k = 0;
  // Ascending heads 5, 3, 4, 9 become 3, 4, 5, 9 after two exchanges, and the walk stops at 9.
  while (k + 1 < heads.size() && order.outOfOrder(heads[k], heads[k + 1])) {
    std::swap(heads[k], heads[k + 1]);
    ++k;
  }
}

void mergeHeads(int runCount, const HeadOrder& order,
                const std::function<bool(int, MergeHead&)>& next,
                const std::function<void(const RunLine&)>& emit, HeadOrdering ordering) {
  std::vector<MergeHead> heads(runCount);
  for (int run = 0; run < runCount; ++run) {
    heads[run].run = run;
    if (!next(run, heads[run])) throw RuntimeError{"EF"};
  }
  bubbleOrderHeads(heads, order);
  while (!heads.empty()) {
    // Emit comes before the refill because reading the run again may invalidate the key this line
    // views.
    emit(heads.front().line);
    if (next(heads.front().run, heads.front())) {
      if (ordering == HeadOrdering::FullBubbleSort) {
        bubbleOrderHeads(heads, order);
      } else {
        reinsertFirstHead(heads, order);
      }
    } else {
      // The remaining heads are still in order.
      heads.erase(heads.begin());
    }
  }
}

void mergeRuns(int runCount, const HeadOrder& order, const std::function<bool(int, RunLine&)>& next,
               const std::function<void(const RunLine&)>& emit, HeadOrdering ordering) {
  mergeHeads(
      runCount, order,
      [&](int run, MergeHead& head) {
        // The key must be read before prepare, which derives the comparison form from it.
        if (!next(run, head.line)) return false;
        order.prepare(head);
        return true;
      },
      emit, ordering);
}

}  // namespace korvinex
