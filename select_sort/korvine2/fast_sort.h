// The fast sort of option 1: a quicksort that takes its pivot from the middle
// of each range, places it by pivot chasing and keeps its pending ranges on a
// stack, larger range pushed. It sorts ascending by the element type's own
// comparison (for texts and reals that of fast_sort_collation.h) and reports
// nothing while it works.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "select_sort/shared/fast_sort_collation.h"
#include "select_sort/shared/work_slices.h"

namespace korvinex::korvine2 {
namespace fast_sort_detail {

// One partition of the range lo..hi (at least 2 elements): the pivot from
// lo + ceil((hi - lo) / 2) brought to lo, then chased into its place, which
// is returned.
template <class Element, class Less>
std::ptrdiff_t partition(std::span<Element> elements, std::ptrdiff_t lo, std::ptrdiff_t hi,
                         const Less& less, bool equalStays) {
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
  return i;
}

// The range lo..hi sorted as one worker does it: partition, push the larger
// part (if it holds at least 2 elements), go on with the smaller, pop when
// a part is too small.
template <class Element, class Less>
void sortRange(std::span<Element> elements, std::ptrdiff_t lo, std::ptrdiff_t hi, const Less& less,
               bool equalStays) {
  // The PC kept 18 ranges; pushing the larger range bounds the depth by
  // log2(n) ranges whatever the size, so a growing stack never grows far.
  std::vector<std::pair<std::ptrdiff_t, std::ptrdiff_t>> pending;
  for (;;) {
    if (hi - lo < 1) {
      if (pending.empty()) return;
      lo = pending.back().first;
      hi = pending.back().second;
      pending.pop_back();
      continue;
    }
    const std::ptrdiff_t p = partition(elements, lo, hi, less, equalStays);
    if (p - lo > hi - p) {
      if (p - lo >= 2) pending.emplace_back(lo, p - 1);
      lo = p + 1;
    } else {
      if (hi - p >= 2) pending.emplace_back(p + 1, hi);
      hi = p - 1;
    }
  }
}

inline constexpr std::ptrdiff_t kParallelMinimum = 1 << 16;
inline constexpr std::ptrdiff_t kShareMinimum = 1 << 15;

}  // namespace fast_sort_detail

// Sorts elements ascending, each element carrying its companion (record
// number) with it. less(a, b) is the strict comparison of the element type.
// equalStays: an element equal to the pivot is left in place (integer keys)
// instead of being exchanged (texts and reals). The order of equal elements
// is that of the pivot chasing, not the input order.
//
// Every range is partitioned exactly as the one-worker sort partitions it;
// only the order in which disjoint ranges are taken differs, so large
// chunks share their ranges among the workers with the same result.
template <class Element, class Less>
void fastSort(std::span<Element> elements, Less less, bool equalStays) {
  using fast_sort_detail::kShareMinimum;
  const auto n = static_cast<std::ptrdiff_t>(elements.size());
  if (n < 2) return;
  if (n < fast_sort_detail::kParallelMinimum || workerCount() == 1) {
    fast_sort_detail::sortRange(elements, 0, n - 1, less, equalStays);
    return;
  }
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::pair<std::ptrdiff_t, std::ptrdiff_t>> shared{{0, n - 1}};
  size_t busy = 0;
  runOnWorkers([&] {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      changed.wait(lock, [&] { return !shared.empty() || busy == 0; });
      if (shared.empty()) {
        changed.notify_all();
        return;
      }
      auto [lo, hi] = shared.back();
      shared.pop_back();
      ++busy;
      lock.unlock();
      while (hi - lo + 1 >= kShareMinimum) {
        const std::ptrdiff_t p = fast_sort_detail::partition(elements, lo, hi, less, equalStays);
        lock.lock();
        shared.emplace_back(p + 1, hi);
        lock.unlock();
        changed.notify_one();
        hi = p - 1;
      }
      fast_sort_detail::sortRange(elements, lo, hi, less, equalStays);
      lock.lock();
      --busy;
      if (busy == 0 && shared.empty()) changed.notify_all();
    }
  });
}

// The fast sort of a chunk of text keys laid end to end (key k is
// texts[starts[k], starts[k + 1])): the positions 0.. of the keys in
// ascending collation order.
std::vector<uint32_t> fastSortTexts(std::string_view texts, std::span<const uint32_t> starts);

// The fast sort of a chunk of real keys: their positions in ascending order.
std::vector<uint32_t> fastSortReals(std::span<const double> values);

}  // namespace korvinex::korvine2
