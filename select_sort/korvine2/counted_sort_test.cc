/*
 * Checks countedSort by what a caller can observe: the order of the elements, the two counts and
 * the moments of the progress display. Every case goes through one helper that numbers the keys
 * from 1 in input order, sorts them and hands back the outcome. The record numbers in a result
 * therefore tell where each input key went, even among equal texts. Small cases have expected
 * results fixed by hand, while larger ones check only the properties that any correct sort has.
 */
#include "select_sort/korvine2/counted_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "common/number_text.h"
#include "common/text_order.h"

namespace korvinex::korvine2 {
namespace {

struct Sorted {
  // Copies, not views: the elements view the caller's keys, which in many tests are temporaries
  // that are gone by the time the result is examined.
  std::vector<std::string> texts;
  std::vector<int32_t> recordNumbers;
  SortCounts counts;
  std::vector<double> displays;
};

Sorted runCountedSort(const std::vector<std::string>& keys, CountedOrder order,
                      SortCounts start = {}) {
  // The elements view the strings in keys, so the sort must finish, and the texts be copied,
  // before this function returns.
  std::vector<CountedElement> elements;
  for (size_t k = 0; k < keys.size(); ++k) {
    elements.push_back(
        {keys[k], order.numeric ? valueOfText(keys[k]) : 0.0, static_cast<int32_t>(k + 1)});
  }
  Sorted sorted;
  sorted.counts = start;
  // Each display call leaves the comparison count it was given, so displays holds the counts
  // shown, in order.
  countedSort(elements, order, sorted.counts,
              [&](const SortCounts& c) { sorted.displays.push_back(c.comparisons); });
  for (const auto& e : elements) {
    sorted.texts.emplace_back(e.text);
    sorted.recordNumbers.push_back(e.recordNumber);
  }
  return sorted;
}

// Traced by hand through the preliminary exchanges (which undo each other
// for four elements), the median of D, A and B moved to the end, and the
// partition around B.
TEST(CountedSort, HandTracedFourKeys) {
  const Sorted s = runCountedSort({"D", "C", "B", "A"}, {});
  EXPECT_EQ(s.texts, (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_EQ(s.recordNumbers, (std::vector<int32_t>{4, 3, 2, 1}));
  // Pivot B meets the three other keys once each, and C and D, left together on one side, take one
  // more: 3 + 1 = 4.
  EXPECT_EQ(s.counts.comparisons, 4);
  EXPECT_EQ(s.counts.exchanges, 3);
}

TEST(CountedSort, OneKeyAndEmptyChunk) {
  EXPECT_EQ(runCountedSort({"X"}, {}).recordNumbers, std::vector<int32_t>{1});
  EXPECT_EQ(runCountedSort({"X"}, {}).counts.comparisons, 0);
  EXPECT_TRUE(runCountedSort({}, {}).recordNumbers.empty());
}

// 9.5 must come before 10, although a comparison by characters would put '1' before '9'. The input
// falls from 10 to -3, so ascending order reverses the record numbers and descending order keeps
// them.
TEST(CountedSort, NumericKeysCompareByValueIgnoringTheMarker) {
  const Sorted a =
      runCountedSort({"10.000000011#", "9.5000000012*", "-3.000000013#"}, {true, false});
  EXPECT_EQ(a.recordNumbers, (std::vector<int32_t>{3, 2, 1}));
  const Sorted d =
      runCountedSort({"10.000000011#", "9.5000000012*", "-3.000000013#"}, {true, true});
  EXPECT_EQ(d.recordNumbers, (std::vector<int32_t>{1, 2, 3}));
}

// Length decides before any character does: "C" comes before "BB" although B precedes C.
TEST(CountedSort, TextKeysOrderShorterFirst) {
  const Sorted s = runCountedSort({"BB", "A", "AAA", "C"}, {});
  EXPECT_EQ(s.texts, (std::vector<std::string>{"A", "C", "BB", "AAA"}));
}

// Sorted into the job's order, every element kept, for presorted, reversed,
// duplicated and random chunks of up to 2000 keys.
TEST(CountedSort, SortsEveryKindOfChunkInTheJobsOrder) {
  // The fixed seed gives the same chunks on each run, so a round named in a failure can be
  // repeated.
  std::mt19937 random(5);
  for (int round = 0; round < 120; ++round) {
    const int n = 1 + static_cast<int>(random() % 2000);
    std::vector<std::string> keys;
    for (int k = 0; k < n; ++k) {
      // Every fourth round has numeric keys from 0.5 to 99.5, so large chunks repeat many values.
      // The text rounds draw from 30 keys when odd and from 9000 when even; all have four digits
      // after the K, so length never decides between them.
      keys.push_back(round % 4 == 3
                         ? std::to_string(random() % 100) + ".5#"
                         : "K" + std::to_string(1000 + random() % (round % 2 ? 30 : 9000)));
    }
    // Both prepared kinds fall in ascending rounds (round % 3 is 1 or 2), so one is presorted and
    // the other reversed with regard to the job's order. Numeric rounds such as 7 are arranged as
    // strings, "10.5#" before "5.5#", and so are only partly in order by value.
    if (round % 6 == 1) std::sort(keys.begin(), keys.end());
    if (round % 6 == 2) std::sort(keys.rbegin(), keys.rend());
    const CountedOrder order{round % 4 == 3, round % 3 == 0};
    const Sorted s = runCountedSort(keys, order);
    // Once sorted, the record numbers must be exactly 1 to n; a lost or doubled element would
    // break the sequence.
    std::vector<int32_t> seen = s.recordNumbers;
    std::sort(seen.begin(), seen.end());
    for (int k = 0; k < n; ++k) ASSERT_EQ(seen[k], k + 1);
    for (size_t k = 1; k < s.texts.size(); ++k) {
      const std::string& a = s.texts[k - 1];
      const std::string& b = s.texts[k];
      // Negative, zero or positive as a sorts before, with or after b; equal neighbours give 0 and
      // pass in either order.
      const int c = order.numeric
                        ? (valueOfText(a) < valueOfText(b) ? -1 : valueOfText(a) > valueOfText(b))
                        : compareText(a, b);
      ASSERT_TRUE(order.descending ? c >= 0 : c <= 0) << "round " << round << " at " << k;
    }
  }
}

// The display comes every 100 comparisons, counted on from the counts of
// earlier chunks: after 250 comparisons it last showed 200.
TEST(CountedSort, DisplayEveryHundredComparisonsAcrossChunks) {
  std::vector<std::string> keys;
  // 37 and 60 share no factor, so the 60 keys are all different and scattered: K1000, K1037, K1014
  // and so on.
  for (int k = 0; k < 60; ++k) keys.push_back("K" + std::to_string(1000 + (k * 37) % 60));
  const Sorted first = runCountedSort(keys, {});
  ASSERT_GT(first.counts.comparisons, 250);
  for (size_t k = 0; k < first.displays.size(); ++k) EXPECT_EQ(first.displays[k], 100.0 * (k + 1));
  EXPECT_EQ(first.displays.size(), static_cast<size_t>(first.counts.comparisons / 100));

  // With 250 comparisons made and 200 last shown, the first display is due after 50 more, at 300.
  SortCounts start{250, 7, 200};
  const Sorted second = runCountedSort(keys, {}, start);
  ASSERT_FALSE(second.displays.empty());
  EXPECT_EQ(second.displays.front(), 300);
  // The starting counts only shift the totals: the same keys cost the same comparisons and
  // exchanges whatever was counted before.
  EXPECT_EQ(second.counts.comparisons, 250 + first.counts.comparisons);
  EXPECT_EQ(second.counts.exchanges, 7 + first.counts.exchanges);
}

}  // namespace
}  // namespace korvinex::korvine2
