#include "select_sort/shared/work_slices.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <numeric>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace korvinex {
namespace {

// Every element is visited once, in slices that cover [0, n) in order, the
// first slice on the calling thread; calls from tasks of other calls (as a
// block made while another is written makes its lines in slices) end too.
TEST(WorkSlices, SlicesCoverTheRangeOnceEvenWhenNested) {
  for (size_t n : {size_t{0}, size_t{1}, size_t{7}, size_t{1000}, size_t{100003}}) {
    std::vector<std::atomic<int>> seen(n);
    std::vector<std::pair<size_t, size_t>> slices(workerCount());
    const std::thread::id caller = std::this_thread::get_id();
    std::thread::id firstSlice;
    const size_t used = runInSlices(n, 10, [&](size_t slice, size_t begin, size_t end) {
      if (slice == 0) firstSlice = std::this_thread::get_id();
      slices[slice] = {begin, end};
      // Each slice runs slices of its own.
      runInSlices(end - begin, 1, [&](size_t, size_t b, size_t e) {
        for (size_t k = begin + b; k < begin + e; ++k) seen[k] += 1;
      });
    });
    for (size_t k = 0; k < n; ++k) ASSERT_EQ(seen[k].load(), 1) << n << " " << k;
    if (n == 0) {
      EXPECT_EQ(used, 0u);
      continue;
    }
    EXPECT_EQ(firstSlice, caller);
    size_t at = 0;
    for (size_t s = 0; s < used; ++s) {
      EXPECT_EQ(slices[s].first, at);
      at = slices[s].second;
    }
    EXPECT_EQ(at, n);
  }
}

// The first exception of any slice comes out of the call, once every slice
// has ended; the workers serve the calls after it as before.
TEST(WorkSlices, ExceptionAfterEverySliceHasEnded) {
  for (int round = 0; round < 3; ++round) {
    std::atomic<size_t> ended{0};
    EXPECT_THROW(runInSlices(workerCount() * 4, 4,
                             [&](size_t slice, size_t, size_t) {
                               if (slice == workerCount() - 1) {
                                 ended += 1;
                                 throw std::runtime_error("slice");
                               }
                               std::this_thread::sleep_for(std::chrono::milliseconds(2));
                               ended += 1;
                             }),
                 std::runtime_error);
    EXPECT_EQ(ended.load(), workerCount());
  }
  std::atomic<int> after{0};
  runOnWorkers([&] { after += 1; });
  EXPECT_EQ(after.load(), static_cast<int>(workerCount()));
}

// Blocks are written in the order made, each write on the calling thread,
// and an exception of either side comes out once the other has ended.
TEST(WorkSlices, MakeWhileWritingInOrderOnTheCaller) {
  const std::thread::id caller = std::this_thread::get_id();
  int made = 0;
  int block[2] = {0, 0};
  std::vector<int> written;
  bool writesOnCaller = true;
  makeWhileWriting(
      [&](size_t buffer) {
        if (made == 50) return false;
        block[buffer] = ++made;
        return true;
      },
      [&](size_t buffer) {
        writesOnCaller = writesOnCaller && std::this_thread::get_id() == caller;
        written.push_back(block[buffer]);
      });
  std::vector<int> expected(50);
  std::iota(expected.begin(), expected.end(), 1);
  EXPECT_EQ(written, expected);
  EXPECT_TRUE(writesOnCaller);

  std::atomic<bool> makeEnded{false};
  int calls = 0;
  EXPECT_THROW(makeWhileWriting(
                   [&](size_t) {
                     if (++calls > 1) {
                       std::this_thread::sleep_for(std::chrono::milliseconds(5));
                       makeEnded = true;
                     }
                     return true;
                   },
                   [&](size_t) { throw std::runtime_error("disk full"); }),
               std::runtime_error);
  EXPECT_TRUE(makeEnded.load());
}

}  // namespace
}  // namespace korvinex
