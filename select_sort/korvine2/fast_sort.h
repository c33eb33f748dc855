// The fast sort of option 1: a quicksort that takes its pivot from the middle
// of each range, places it by pivot chasing and keeps its pending ranges on a
// stack, larger range pushed. It sorts ascending by the element type's own
// comparison and reports nothing while it works. The collation of its text
// keys and the ordering of its real keys live here too, because the merge
// must compare the heads of option-1 runs exactly as the runs were sorted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace korvinex {

// Collation value of one byte of a text key: the digits 0 to 9 are 1 to 10,
// the letters A to Z and a to z both 11 to 36, every other byte 0.
uint8_t collationValue(unsigned char c);

// <0, 0 or >0 comparing the collation values from the left; when one text is
// a prefix of the other in collation values, the shorter is less. So "a" and
// "A" are equal, and so are "#" and a space.
int compareCollated(std::string_view a, std::string_view b);

// The first ten collation values packed into 60 bits, first value highest,
// missing values as 0: collatedPrefix(a) < collatedPrefix(b) implies a < b,
// and equal prefixes leave the order to the rest of the texts.
uint64_t collatedPrefix(std::string_view text);

// A number that orders reals as the fast sort does: by sign, then decimal
// exponent, then the 12 most significant of the 14 digits a real holds (the
// last two are ignored, so reals that differ only there are equal).
int64_t realOrderKey(double value);

// Sorts elements ascending, each element carrying its companion (record
// number) with it. less(a, b) is the strict comparison of the element type.
// equalStays: an element equal to the pivot is left in place (integer keys)
// instead of being exchanged (texts and reals). The order of equal elements
// is that of the pivot chasing, not the input order.
template <class Element, class Less>
void fastSort(std::span<Element> elements, Less less, bool equalStays) {
  if (elements.size() < 2) return;
  // The PC kept 18 ranges; pushing the larger range bounds the depth by
  // log2(n) ranges whatever the size, so a growing stack never grows far.
  std::vector<std::pair<std::ptrdiff_t, std::ptrdiff_t>> pending;
  std::ptrdiff_t lo = 0;
  std::ptrdiff_t hi = static_cast<std::ptrdiff_t>(elements.size()) - 1;
  for (;;) {
    if (hi - lo < 1) {
      if (pending.empty()) return;
      lo = pending.back().first;
      hi = pending.back().second;
      pending.pop_back();
      continue;
    }
    // Pivot at lo + ceil((hi - lo) / 2), brought to lo.
    std::swap(elements[lo], elements[lo + (hi - lo + 1) / 2]);
    std::ptrdiff_t i = lo;
    std::ptrdiff_t j = hi;
    bool advancingI = false;  // the pivot starts at i, so j moves first
    while (i < j) {
      bool inOrder = equalStays ? !less(elements[j], elements[i]) : less(elements[i], elements[j]);
      if (!inOrder) {
        std::swap(elements[i], elements[j]);
        advancingI = !advancingI;
      }
      if (advancingI) {
        ++i;
      } else {
        --j;
      }
    }
    const std::ptrdiff_t p = i;
    if (p - lo > hi - p) {
      if (p - lo >= 2) pending.emplace_back(lo, p - 1);
      lo = p + 1;
    } else {
      if (hi - p >= 2) pending.emplace_back(p + 1, hi);
      hi = p - 1;
    }
  }
}

// The fast sort of a chunk of text keys laid end to end (key k is
// texts[starts[k], starts[k + 1])): the positions 0.. of the keys in
// ascending collation order.
std::vector<uint32_t> fastSortTexts(std::string_view texts, std::span<const uint32_t> starts);

// The fast sort of a chunk of real keys: their positions in ascending order.
std::vector<uint32_t> fastSortReals(std::span<const double> values);

}  // namespace korvinex
