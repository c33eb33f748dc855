#include "select_sort/korvine3/merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/testing/test_support.h"

namespace korvinex::korvine3 {
namespace {

using testing::errorCodeOf;

using Runs = std::vector<std::vector<RunLine>>;

std::vector<int32_t> merged(const Runs& runs, const HeadOrder& order, HeadOrdering ordering) {
  std::vector<size_t> next(runs.size(), 0);
  std::vector<int32_t> out;
  mergeRuns(
      static_cast<int>(runs.size()), order,
      [&](int run, RunLine& line) {
        // Returning false ends a run; next[run] then stays put, so a repeated call gives false
        // again.
        if (next[run] >= runs[run].size()) return false;
        line = runs[run][next[run]++];
        return true;
      },
      [&](const RunLine& line) { out.push_back(line.recordNumber); }, ordering);
  return out;
}

TEST(Merge, TwoRunsInterleave) {
  const Runs runs = {{{1, "A1"}, {3, "C3"}}, {{2, "B2"}, {4, "D4"}}};
  const HeadOrder ascending(MergeCollation::Text, false);
  EXPECT_EQ(merged(runs, ascending, HeadOrdering::FullBubbleSort),
            (std::vector<int32_t>{1, 2, 3, 4}));
  const Runs down = {{{3, "C3"}, {1, "A1"}}, {{4, "D4"}, {2, "B2"}}};
  const HeadOrder descending(MergeCollation::Text, true);
  EXPECT_EQ(merged(down, descending, HeadOrdering::HeadTree), (std::vector<int32_t>{4, 3, 2, 1}));
}

TEST(Merge, NumericKeysCompareByValue) {
  const Runs runs = {{{1, "10#"}}, {{2, "9.5#"}}};
  EXPECT_EQ(merged(runs, HeadOrder(MergeCollation::Number, false), HeadOrdering::HeadTree),
            (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(merged(runs, HeadOrder(MergeCollation::FastSortReal, false), HeadOrdering::HeadTree),
            (std::vector<int32_t>{2, 1}));
  // As texts 10# is shorter and would come first.
  EXPECT_EQ(merged(runs, HeadOrder(MergeCollation::Text, false), HeadOrdering::HeadTree),
            (std::vector<int32_t>{1, 2}));
}

TEST(Merge, FastSortCollationIgnoresCaseAndPunctuation) {
  const Runs runs = {{{1, "O-NEIL##1002"}}, {{2, "o neil##1001"}}};
  EXPECT_EQ(merged(runs, HeadOrder(MergeCollation::FastSortText, false), HeadOrdering::HeadTree),
            (std::vector<int32_t>{2, 1}));
}

TEST(Merge, ARunWithoutLinesIsAnEndOfFileError) {
  const Runs runs = {{{1, "A"}}, {}};
  EXPECT_EQ(errorCodeOf([&] {
              merged(runs, HeadOrder(MergeCollation::Text, false), HeadOrdering::HeadTree);
            }),
            "EF");
}

// Option-1 heads compare exactly as the fast sort's collation orders their
// keys, whatever their lengths about the 20 and 30 values packed: keys that
// share a long prefix and differ after it, in case, punctuation or length.
TEST(Merge, FastSortHeadsCompareAsTheCollation) {
  std::mt19937 random(5);
  const std::string alphabet = "aAb9 #-*";
  const HeadOrder order(MergeCollation::FastSortText, false);
  auto head = [&](const std::string& key) {
    MergeHead h;
    h.line.key = key;
    order.prepare(h);
    return h;
  };
  for (int round = 0; round < 20000; ++round) {
    // Two cuts of one text, each with a character or two changed at 18 on.
    std::string base;
    for (int k = 0; k < 40; ++k) base += alphabet[random() % alphabet.size()];
    std::string keys[2];
    for (std::string& key : keys) {
      key = base.substr(0, 15 + random() % 26);
      for (int change = static_cast<int>(random() % 3); change > 0 && key.size() > 18; --change) {
        key[18 + random() % (key.size() - 18)] = alphabet[random() % alphabet.size()];
      }
    }
    const MergeHead a = head(keys[0]);
    const MergeHead b = head(keys[1]);
    const int expected = compareCollated(keys[0], keys[1]);
    ASSERT_EQ(order.outOfOrder(a, b), expected > 0) << keys[0] << "|" << keys[1];
    ASSERT_EQ(order.outOfOrder(b, a), expected < 0) << keys[0] << "|" << keys[1];
  }
}

// The tree of heads picks exactly the head the full bubble sort puts first
// after every line: same merged order, equal keys included, for every
// collation and both orders, with up to 20 runs (in some rounds 60) of very
// unequal length.
TEST(Merge, TheHeadTreeGivesTheBubbleSortOrder) {
  std::mt19937 random(9);
  const MergeCollation collations[] = {MergeCollation::FastSortText, MergeCollation::FastSortReal,
                                       MergeCollation::Text, MergeCollation::Number};
  for (int round = 0; round < 400; ++round) {
    const MergeCollation collation = collations[round % 4];
    const bool descending = (round / 4) % 2 == 1;
    const HeadOrder order(collation, descending);
    const int runCount = 1 + static_cast<int>(random() % (round % 8 == 0 ? 60 : 20));
    const int distinct = 1 + static_cast<int>(random() % 12);  // many equal keys
    Runs runs(runCount);
    std::deque<std::string> keys;  // the texts the run lines view
    int32_t record = 0;
    for (auto& run : runs) {
      const int length = 1 + static_cast<int>(random() % 40);
      std::vector<RunLine> lines;
      for (int k = 0; k < length; ++k) {
        const int v = static_cast<int>(random() % distinct);
        std::string key;
        if (collation == MergeCollation::FastSortReal || collation == MergeCollation::Number) {
          key = std::to_string(v) + ".5" + (random() % 2 ? "#" : "*");
        } else {
          key = std::string(1, "aAbB-c "[v % 7]) + std::to_string(v / 7);
        }
        lines.push_back({++record, keys.emplace_back(key)});
      }
      // Each run in the order the merge compares.
      std::vector<MergeHead> heads;
      for (auto& line : lines) {
        MergeHead h;
        h.line = line;
        order.prepare(h);
        heads.push_back(h);
      }
      std::stable_sort(heads.begin(), heads.end(), [&](const MergeHead& a, const MergeHead& b) {
        return order.outOfOrder(b, a);
      });
      for (auto& h : heads) run.push_back(h.line);
    }
    const auto bubble = merged(runs, order, HeadOrdering::FullBubbleSort);
    ASSERT_EQ(bubble.size(), static_cast<size_t>(record));
    ASSERT_EQ(merged(runs, order, HeadOrdering::HeadTree), bubble) << "round " << round;
  }
}

}  // namespace
}  // namespace korvinex::korvine3
