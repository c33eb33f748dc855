/*
 * Compares the fast sort with a plain one-thread version of the same algorithm, which works on
 * 1-based arrays and compares keys character by character or digit by digit. Both sides return
 * record numbers from 1, and the tests ask for identical sequences, not merely sorted ones. That
 * is stricter, because the order of equal keys depends on each pivot choice and exchange. A change
 * to the partition must therefore be made on both sides, or chunks with equal keys will differ.
 */
#include "select_sort/korvine2/fast_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace korvinex::korvine2 {
namespace {

// --- The described algorithm, step by step, on 1-based arrays -----------------

// Collation straight from its definition, one character at a time.
int referenceValue(char c) {
  // Digits give 1 to 10 and letters 11 to 36 in either case, so 'b' and 'B' are both 12. Any other
  // character gives 0 and sorts before the digits.
  if (c >= '0' && c <= '9') return c - '0' + 1;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 11;
  if (c >= 'a' && c <= 'z') return c - 'a' + 11;
  return 0;
}

bool referenceTextLess(const std::string& a, const std::string& b) {
  for (size_t k = 0; k < a.size() && k < b.size(); ++k) {
    if (a[k] == b[k]) continue;
    const int va = referenceValue(a[k]);
    const int vb = referenceValue(b[k]);
    // Different characters of the same value, such as 'a' and 'A' or '#' and ' ', decide nothing
    // and the scan goes on. "a#" and "A " thus tie, and for keys that tie this far the shorter one
    // is less.
    if (va != vb) return va < vb;
  }
  return a.size() < b.size();
}

// Reals by sign, then exponent, then the first 12 of their 14 digits.
bool referenceRealLess(double a, double b) {
  auto parts = [](double v, int& sign, int& exponent, std::string& digits) {
    sign = v > 0 ? 1 : (v < 0 ? -1 : 0);
    char text[40];
    // Prints 14 significant digits of the absolute value, so the text starts with a digit and not
    // a minus sign.
    std::snprintf(text, sizeof text, "%.13e", v < 0 ? -v : v);
    // The digit before the point and 11 after it: 1.25 gives "125000000000" with exponent 0. All
    // such strings have 12 characters, so comparing them as strings compares them as numbers.
    digits = std::string(1, text[0]) + std::string(text + 2, 11);
    exponent = std::atoi(std::strchr(text, 'e') + 1);
  };
  int sa, ea, sb, eb;
  std::string da, db;
  parts(a, sa, ea, da);
  parts(b, sb, eb, db);
  if (sa != sb) return sa < sb;
  if (sa == 0) return false;
  // Among negatives the larger magnitude is the smaller number: -200 with exponent 2 is less than
  // -3 with exponent 0. The digits below are turned round for the same reason.
  if (ea != eb) return sa > 0 ? ea < eb : ea > eb;
  if (da == db) return false;
  return sa > 0 ? da < db : da > db;
}

// Key and companion are exchanged together throughout, so companion[k] stays the record number of
// key[k].
template <class Key, class Less>
void referenceFastSort(std::vector<Key>& key, std::vector<int32_t>& companion, Less less) {
  const long n = static_cast<long>(key.size()) - 1;  // element 0 unused
  std::vector<std::pair<long, long>> stack;
  long lo = 1, hi = n;
  for (;;) {
    if (hi - lo + 1 < 2) {
      if (stack.empty()) return;
      lo = stack.back().first;
      hi = stack.back().second;
      stack.pop_back();
      continue;
    }
    // For lo = 1 and hi = 4 this is 1 + 4 / 2 = 3; for hi = 3 it is 2. Another choice of middle
    // would still sort, but would leave equal keys in a different order.
    const long pivot = lo + (hi - lo + 1) / 2;  // lo + ceil((hi - lo) / 2)
    std::swap(key[lo], key[pivot]);
    std::swap(companion[lo], companion[pivot]);
    long i = lo, j = hi;
    bool movingJ = true;
    while (i < j) {
      // The pivot sits at i while movingJ is true and at j otherwise. An equal key is exchanged
      // too, as less is strict, and each exchange carries the pivot to the other end, so the end
      // that moves is the one without it.
      if (!less(key[i], key[j])) {
        std::swap(key[i], key[j]);
        std::swap(companion[i], companion[j]);
        movingJ = !movingJ;
      }
      if (movingJ) {
        --j;
      } else {
        ++i;
      }
    }
    const long p = i;
    const long leftSize = p - lo, rightSize = hi - p;
    // At equal sizes the left part is pushed, whereas sortRange pushes the right one. The parts
    // are disjoint, so the order in which they are taken cannot change the result.
    if (leftSize >= rightSize) {
      if (leftSize >= 2) stack.emplace_back(lo, p - 1);
      lo = p + 1;
    } else {
      if (rightSize >= 2) stack.emplace_back(p + 1, hi);
      hi = p - 1;
    }
  }
}

// --- The production sort on the elements KORVINE2 builds -----------------------

std::vector<int32_t> productionTextOrder(const std::vector<std::string>& keys) {
  std::string texts;
  // One more entry than there are keys, as each key ends where the next starts: "b", "a", "b"
  // become "bab" with starts 0, 1, 2, 3.
  std::vector<uint32_t> starts{0};
  for (const std::string& key : keys) {
    texts += key;
    starts.push_back(static_cast<uint32_t>(texts.size()));
  }
  std::vector<int32_t> order;
  for (uint32_t k : fastSortTexts(texts, starts)) order.push_back(static_cast<int32_t>(k + 1));
  return order;
}

std::vector<int32_t> referenceTextOrder(const std::vector<std::string>& keys) {
  // A dummy at index 0 makes the arrays 1-based; it is never compared and is left out of the
  // returned order.
  std::vector<std::string> key{""};
  std::vector<int32_t> companion{0};
  for (size_t k = 0; k < keys.size(); ++k) {
    key.push_back(keys[k]);
    companion.push_back(static_cast<int32_t>(k + 1));
  }
  referenceFastSort(key, companion, referenceTextLess);
  return std::vector<int32_t>(companion.begin() + 1, companion.end());
}

std::vector<int32_t> productionRealOrder(const std::vector<double>& values) {
  std::vector<int32_t> order;
  for (uint32_t k : fastSortReals(values)) order.push_back(static_cast<int32_t>(k + 1));
  return order;
}

std::vector<int32_t> referenceRealOrder(const std::vector<double>& values) {
  std::vector<double> key{0};
  std::vector<int32_t> companion{0};
  for (size_t k = 0; k < values.size(); ++k) {
    key.push_back(values[k]);
    companion.push_back(static_cast<int32_t>(k + 1));
  }
  referenceFastSort(key, companion, referenceRealLess);
  return std::vector<int32_t>(companion.begin() + 1, companion.end());
}

// --- Tests ---------------------------------------------------------------------

// Hand-traced: the pivot "a" goes first; the two equal "b" are exchanged by
// the chasing, so record 1 ends before record 3.
TEST(FastSort, HandTracedEqualKeys) {
  // After "a" is placed, records 1 and 3 remain. Fetching the pivot swaps them to 3, 1, and the
  // exchange of equals swaps them back.
  EXPECT_EQ(productionTextOrder({"b", "a", "b"}), (std::vector<int32_t>{2, 1, 3}));
  EXPECT_EQ(referenceTextOrder({"b", "a", "b"}), (std::vector<int32_t>{2, 1, 3}));
}

TEST(FastSort, IntegersEqualToThePivotStay) {
  // Every element equal: with equalStays nothing moves but the first pivot swap.
  std::vector<std::pair<int, int>> e = {{5, 1}, {5, 2}, {5, 3}, {5, 4}};
  fastSort(
      std::span<std::pair<int, int>>(e),
      [](const auto& a, const auto& b) { return a.first < b.first; }, true);
  // The first pivot comes from index (3 + 1) / 2 = 2, which is companion 3. It stays in front,
  // since no equal element displaces it and later ranges start at index 1; exchanging equals would
  // bring companion 4 to the front.
  EXPECT_EQ(e[0].second, 3);
  std::vector<std::pair<int, int>> f = {{3, 1}, {-1, 2}, {2, 3}, {-7, 4}, {2, 5}};
  fastSort(
      std::span<std::pair<int, int>>(f),
      [](const auto& a, const auto& b) { return a.first < b.first; }, true);
  // Only the key order is checked here, as the reference always exchanges equals and so cannot
  // predict the companions.
  EXPECT_TRUE(std::is_sorted(f.begin(), f.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; }));
}

// The production elements (packed prefixes, pre-collated bytes, order keys)
// give exactly the order of the described algorithm on plain keys.
TEST(FastSort, SameOrderAsTheDescribedAlgorithmOnTexts) {
  std::mt19937 random(7);
  // Both cases of three letters and four characters of value 0 make many keys that differ as text
  // but tie in collation.
  const std::string alphabet = "AaBb09 #-Zz.";
  for (int round = 0; round < 300; ++round) {
    const int n = 1 + static_cast<int>(random() % 300);
    // Odd rounds stay within the 20 characters that are packed; even rounds may reach 34, so that
    // the comparison beyond them is used as well.
    const int length = 1 + static_cast<int>(random() % (round % 2 ? 14 : 34));
    std::vector<std::string> keys;
    for (int k = 0; k < n; ++k) {
      std::string key;
      const int l = round % 3 == 0 ? length : 1 + static_cast<int>(random() % length);
      for (int c = 0; c < l; ++c) key += alphabet[random() % alphabet.size()];
      keys.push_back(key);
    }
    if (round % 10 == 1) std::sort(keys.begin(), keys.end());
    if (round % 10 == 2) std::sort(keys.rbegin(), keys.rend());
    const auto order = productionTextOrder(keys);
    ASSERT_EQ(order, referenceTextOrder(keys)) << "round " << round;
    for (size_t k = 1; k < order.size(); ++k) {
      // A check that does not rest on the reference: neighbours must also be in order by
      // compareCollated. The order counts from 1, hence the - 1.
      ASSERT_LE(compareCollated(keys[order[k - 1] - 1], keys[order[k] - 1]), 0);
    }
  }
}

TEST(FastSort, SameOrderAsTheDescribedAlgorithmOnReals) {
  std::mt19937 random(11);
  for (int round = 0; round < 200; ++round) {
    const int n = 1 + static_cast<int>(random() % 400);
    std::vector<double> values;
    for (int k = 0; k < n; ++k) {
      // Whole numbers from -20 to 29, so that zero, both signs and duplicates occur.
      double v = static_cast<double>(static_cast<int>(random() % 50)) - 20;
      // 5.00000000001 still differs from 5 in its 12th digit, but 10.00000000001 differs from 10
      // only in the 13th and must tie with it.
      if (round % 2) v += 1e-11 * static_cast<double>(random() % 1000);  // near the 12th digit
      if (round % 5 == 0) v *= 1e15;
      values.push_back(v);
    }
    ASSERT_EQ(productionRealOrder(values), referenceRealOrder(values)) << "round " << round;
  }
}

// Large chunks share their ranges among workers: the order is still
// exactly the one-worker order of the described algorithm, equal keys and all.
TEST(FastSort, LargeChunkSharedAmongWorkersGivesTheSameOrder) {
  std::mt19937 random(3);
  std::vector<std::string> keys;
  for (int k = 0; k < 300000; ++k) {
    // The two endings tie in collation, so 300000 keys share 5000 values, about 60 to each. With
    // so many ties, a range partitioned differently by the workers would show in the order.
    keys.push_back(std::to_string(random() % 5000) + (random() % 2 ? "#a" : " A"));
  }
  EXPECT_EQ(productionTextOrder(keys), referenceTextOrder(keys));
  std::vector<double> values;
  // 100000 values are still above the 65536 elements from which fastSort shares its work, with
  // about 33 to each distinct value.
  for (int k = 0; k < 100000; ++k) values.push_back(static_cast<double>(random() % 3000) / 8);
  EXPECT_EQ(productionRealOrder(values), referenceRealOrder(values));
}

}  // namespace
}  // namespace korvinex::korvine2
