#include "select_sort/korvine2/counted_sort.h"

namespace korvinex::korvine2 {
namespace {

// Positions are counted from 1 as the algorithm states them; element k is
// elements[k - 1].
class Chunk {
 public:
  explicit Chunk(std::span<CountedElement> elements) : elements_(elements) {}
  CountedElement& at(std::ptrdiff_t k) { return elements_[k - 1]; }
  void exchange(std::ptrdiff_t a, std::ptrdiff_t b) { std::swap(at(a), at(b)); }

 private:
  std::span<CountedElement> elements_;
};

bool lessEqual(std::string_view a, std::string_view b) { return compareText(a, b) <= 0; }

// Moves the median of key(lo), key(hi) and key(m) to hi, comparing as texts
// whatever the key type; these comparisons are not counted.
void medianToHigh(Chunk& chunk, std::ptrdiff_t lo, std::ptrdiff_t hi) {
  const std::ptrdiff_t m = (lo + hi + 1) / 2;
  const std::string_view a = chunk.at(lo).text;
  const std::string_view b = chunk.at(hi).text;
  const std::string_view c = chunk.at(m).text;
  if (compareText(a, b) == 0 && compareText(b, c) == 0) return;
  if ((lessEqual(a, c) && lessEqual(c, b)) || (lessEqual(b, c) && lessEqual(c, a))) {
    chunk.exchange(m, hi);
  } else if ((lessEqual(c, a) && lessEqual(a, b)) || (lessEqual(b, a) && lessEqual(a, c))) {
    chunk.exchange(lo, hi);
  }
}

bool inOrder(const CountedElement& i, const CountedElement& j, CountedOrder order) {
  if (order.numeric) return order.descending ? i.value >= j.value : i.value <= j.value;
  const int c = compareText(i.text, j.text);
  return order.descending ? c >= 0 : c <= 0;
}

}  // namespace

void countedSort(std::span<CountedElement> elements, CountedOrder order, SortCounts& counts,
                 const std::function<void(const SortCounts&)>& display) {
  Chunk chunk(elements);
  const auto n = static_cast<std::ptrdiff_t>(elements.size());
  const std::ptrdiff_t half = n / 2;
  for (std::ptrdiff_t k = 1; k <= half; k += 2) chunk.exchange(k, n - k);
  for (std::ptrdiff_t k = 1; k <= half; k += 7) chunk.exchange(k, n - k);

  // The PC kept 20 pending ranges; the right part of every partition is
  // pushed, so the stack grows with the input and is not bounded here.
  std::vector<std::pair<std::ptrdiff_t, std::ptrdiff_t>> pending;
  if (n >= 1) pending.emplace_back(1, n);
  while (!pending.empty()) {
    std::ptrdiff_t lo = pending.back().first;
    std::ptrdiff_t hi = pending.back().second;
    pending.pop_back();
    while (lo < hi) {
      if (hi - lo >= 3) {
        if (hi - lo >= 25) {
          for (std::ptrdiff_t k = 1; k <= (hi - lo) / 3; k += 3) chunk.exchange(lo + k, hi - k);
        }
        medianToHigh(chunk, lo, hi);
      }
      std::ptrdiff_t i = lo;
      std::ptrdiff_t j = hi;
      bool advancingI = true;  // the pivot starts at j
      while (i < j) {
        counts.comparisons += 1;
        if (!inOrder(chunk.at(i), chunk.at(j), order)) {
          counts.exchanges += 1;
          chunk.exchange(i, j);
          advancingI = !advancingI;
        }
        if (counts.comparisons - counts.lastDisplay == 100) {
          counts.lastDisplay = counts.comparisons;
          if (display) display(counts);
        }
        if (advancingI) {
          ++i;
        } else {
          --j;
        }
      }
      const std::ptrdiff_t p = i;
      if (p + 1 < hi) pending.emplace_back(p + 1, hi);
      hi = p - 1;
    }
  }
}

}  // namespace korvinex::korvine2
