/*
 * Merges sorted runs by holding one head line per run, emitting the first in order and refilling
 * that head from the same run. mergeRuns wraps the reader so that each head has its comparison
 * form before HeadOrder compares it, and mergeHeads finds the next head by a loser tree or by
 * repeated bubble sorts.
 */
#include "select_sort/korvine3/merge.h"

#include <utility>

#include "common/errors.h"
#include "common/number_text.h"
#include "common/text_order.h"
#include "select_sort/shared/fast_sort_collation.h"

namespace korvinex::korvine3 {

MergeCollation mergeCollation(char option, bool numeric) {
  if (option == '3') return numeric ? MergeCollation::Number : MergeCollation::Text;
  return numeric ? MergeCollation::FastSortReal : MergeCollation::FastSortText;
}

// A key of 25 characters puts 20 collation values in packed and the last 5 in packedAfter; the
// size test keeps substr from throwing on keys shorter than 20. Text keys get no form, since
// compare reads them directly.
void HeadOrder::prepare(MergeHead& head) const {
  if (collation_ == MergeCollation::FastSortText) {
    head.packed = packCollation(head.line.key);
    head.packedAfter = collatedPrefix(head.line.key.size() > HeadOrder::kPackedValues
                                          ? head.line.key.substr(HeadOrder::kPackedValues)
                                          : std::string_view());
  }
  if (collation_ == MergeCollation::FastSortReal || collation_ == MergeCollation::Number) {
    head.value = valueOfText(head.line.key);
    head.realOrder = realOrderKey(head.value);
  }
}

void bubbleOrderHeads(std::vector<MergeHead>& heads, const HeadOrder& order) {
  const size_t n = heads.size();
  for (size_t pass = 0; pass < n; ++pass) {
    for (size_t i = 0; i + 1 < n; ++i) {
      if (order.outOfOrder(heads[i], heads[i + 1])) std::swap(heads[i], heads[i + 1]);
    }
  }
}

namespace {

// The runs of a merge in a tree of losers: leaf n + k is run k, each inner
// node keeps the head that lost the match there, node 0 the winner.
class HeadTree {
 public:
  HeadTree(std::vector<MergeHead>& heads, const HeadOrder& order)
      : heads_(heads), order_(order), open_(heads.size(), 1), node_(heads.size()) {
    const size_t n = heads_.size();
    std::vector<size_t> winner(2 * n);
    for (size_t k = 0; k < n; ++k) winner[n + k] = k;
    // Matches are played from the leaves up: with 3 runs, node 2 matches runs 1 and 2, then node 1
    // matches that winner against run 0.
    for (size_t at = n - 1; at >= 1; --at) {
      const size_t a = winner[2 * at];
      const size_t b = winner[2 * at + 1];
      const bool aWins = beats(a, b);
      winner[at] = aWins ? a : b;
      node_[at] = aWins ? b : a;
    }
    node_[0] = n == 1 ? 0 : winner[1];
  }
  // The run whose head goes first; false when every run has ended.
  bool first(size_t& run) const {
    run = node_[0];
    return open_[run] != 0;
  }
  // The head of run changed (or its run ended): its path is played again.
  void replay(size_t run, bool ended) {
    // run must be the current winner, because only then did every loser stored on its path lose to
    // it. Of 3 runs, run 2 is leaf 5 and replays nodes 2 and 1.
    if (ended) open_[run] = 0;
    size_t winner = run;
    for (size_t at = (heads_.size() + run) / 2; at >= 1; at /= 2) {
      if (beats(node_[at], winner)) std::swap(node_[at], winner);
    }
    node_[0] = winner;
  }

 private:
  // An ended run loses to any open one, so node 0 holds an ended run only when all have ended,
  // which is what first tests.
  bool beats(size_t a, size_t b) const {
    if (!open_[a]) return false;
    if (!open_[b]) return true;
    return order_.before(heads_[a], heads_[b]);
  }

  std::vector<MergeHead>& heads_;
  const HeadOrder& order_;
  std::vector<char> open_;
  std::vector<size_t> node_;
};

}  // namespace

void mergeHeads(int runCount, const HeadOrder& order,
                const std::function<bool(int, MergeHead&)>& next,
                const std::function<void(const RunLine&)>& emit, HeadOrdering ordering) {
  std::vector<MergeHead> heads(static_cast<size_t>(runCount));
  for (int run = 0; run < runCount; ++run) {
    heads[run].run = run;
    heads[run].tie = run;
    if (!next(run, heads[run])) throw RuntimeError{"EF"};
  }
  // HeadTree needs at least one head: its unsigned n - 1 would wrap around at zero.
  if (heads.empty()) return;
  if (ordering == HeadOrdering::HeadTree) {
    HeadTree tree(heads, order);
    int64_t lowestTie = 0;
    size_t run = 0;
    while (tree.first(run)) {
      MergeHead& head = heads[run];
      // The line goes out before next, because its key is valid only until this run is read again.
      emit(head.line);
      const bool more = next(static_cast<int>(run), head);
      // Ties count -1, -2 and on, below the starting 0 to runCount - 1, so the newest head
      // precedes its equals.
      head.tie = --lowestTie;
      tree.replay(run, !more);
    }
    return;
  }
  bubbleOrderHeads(heads, order);
  while (!heads.empty()) {
    emit(heads.front().line);
    if (next(heads.front().run, heads.front())) {
      bubbleOrderHeads(heads, order);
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
        if (!next(run, head.line)) return false;
        order.prepare(head);
        return true;
      },
      emit, ordering);
}

}  // namespace korvinex::korvine3
