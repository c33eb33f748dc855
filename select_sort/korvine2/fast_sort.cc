#include "select_sort/korvine2/fast_sort.h"

#include <algorithm>

namespace korvinex {

std::vector<uint32_t> fastSortTexts(std::string_view texts, std::span<const uint32_t> starts) {
  // The keys are compared as their collation values: the first 20, packed
  // into two words, decide most comparisons without touching the texts; the
  // values after them and the lengths decide the rest.
  struct Element {
    uint64_t high;
    uint64_t low;
    uint32_t position;
  };
  constexpr size_t kPacked = 20;
  const size_t n = starts.empty() ? 0 : starts.size() - 1;
  std::vector<Element> elements(n);
  for (size_t k = 0; k < n; ++k) {
    const std::string_view text = texts.substr(starts[k], starts[k + 1] - starts[k]);
    elements[k] = {collatedPrefix(text), collatedPrefix(text.size() > 10 ? text.substr(10) : ""),
                   static_cast<uint32_t>(k)};
  }
  const char* base = texts.data();
  const uint32_t* start = starts.data();
  fastSort(
      std::span<Element>(elements),
      [base, start](const Element& a, const Element& b) {
        if (a.high != b.high) return a.high < b.high;
        if (a.low != b.low) return a.low < b.low;
        const uint32_t lengthA = start[a.position + 1] - start[a.position];
        const uint32_t lengthB = start[b.position + 1] - start[b.position];
        const uint32_t shorter = std::min(lengthA, lengthB);
        const char* textA = base + start[a.position];
        const char* textB = base + start[b.position];
        for (uint32_t k = kPacked; k < shorter; ++k) {
          const uint8_t va = collationValue(static_cast<unsigned char>(textA[k]));
          const uint8_t vb = collationValue(static_cast<unsigned char>(textB[k]));
          if (va != vb) return va < vb;
        }
        return lengthA < lengthB;
      },
      false);
  std::vector<uint32_t> order(n);
  for (size_t k = 0; k < n; ++k) order[k] = elements[k].position;
  return order;
}

std::vector<uint32_t> fastSortReals(std::span<const double> values) {
  struct Element {
    int64_t order;
    uint32_t position;
  };
  std::vector<Element> elements(values.size());
  for (size_t k = 0; k < values.size(); ++k) {
    elements[k] = {realOrderKey(values[k]), static_cast<uint32_t>(k)};
  }
  fastSort(
      std::span<Element>(elements),
      [](const Element& a, const Element& b) { return a.order < b.order; }, false);
  std::vector<uint32_t> order(values.size());
  for (size_t k = 0; k < values.size(); ++k) order[k] = elements[k].position;
  return order;
}

}  // namespace korvinex
