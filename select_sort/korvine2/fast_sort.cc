#include "select_sort/korvine2/fast_sort.h"

#include <algorithm>

namespace korvinex::korvine2 {
namespace {

// Keys packed (or order keys made) by one worker at a time.
constexpr size_t kPackedPerSlice = 1 << 15;

// The positions of the sorted elements, in their order.
template <class Element>
std::vector<uint32_t> positionsOf(const std::vector<Element>& elements) {
  std::vector<uint32_t> order(elements.size());
  runInSlices(elements.size(), kPackedPerSlice, [&](size_t, size_t begin, size_t end) {
    for (size_t k = begin; k < end; ++k) order[k] = elements[k].position;
  });
  return order;
}

}  // namespace

std::vector<uint32_t> fastSortTexts(std::string_view texts, std::span<const uint32_t> starts) {
  // The keys are compared as their collation values: the first 20, packed
  // into two words, decide most comparisons without touching the texts; the
  // values after them and the lengths decide the rest.
  struct Element {
    PackedCollation packed;
    uint32_t position;
  };
  const size_t n = starts.empty() ? 0 : starts.size() - 1;
  std::vector<Element> elements(n);
  auto text = [texts, starts](uint32_t k) {
    return texts.substr(starts[k], starts[k + 1] - starts[k]);
  };
  runInSlices(n, kPackedPerSlice, [&](size_t, size_t begin, size_t end) {
    for (size_t k = begin; k < end; ++k) {
      elements[k] = {packCollation(text(static_cast<uint32_t>(k))), static_cast<uint32_t>(k)};
    }
  });
  fastSort(
      std::span<Element>(elements),
      [&text](const Element& a, const Element& b) {
        if (a.packed != b.packed) return a.packed < b.packed;
        return compareCollatedAfterPacked(text(a.position), text(b.position)) < 0;
      },
      false);
  return positionsOf(elements);
}

std::vector<uint32_t> fastSortReals(std::span<const double> values) {
  struct Element {
    int64_t order;
    uint32_t position;
  };
  std::vector<Element> elements(values.size());
  runInSlices(values.size(), kPackedPerSlice, [&](size_t, size_t begin, size_t end) {
    for (size_t k = begin; k < end; ++k) {
      elements[k] = {realOrderKey(values[k]), static_cast<uint32_t>(k)};
    }
  });
  fastSort(
      std::span<Element>(elements),
      [](const Element& a, const Element& b) { return a.order < b.order; }, false);
  return positionsOf(elements);
}

}  // namespace korvinex::korvine2
