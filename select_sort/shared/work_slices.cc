#include "select_sort/shared/work_slices.h"

#include <algorithm>
#include <exception>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace korvinex {
namespace {

// Runs the tasks on threads of their own (the first on this one) and
// rethrows the first exception any of them threw.
void runAll(size_t count, const std::function<void(size_t)>& task) {
  std::mutex mutex;
  std::exception_ptr failure;
  auto guarded = [&](size_t k) {
    try {
      task(k);
    } catch (...) {
      std::lock_guard<std::mutex> lock(mutex);
      if (!failure) failure = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  for (size_t k = 1; k < count; ++k) threads.emplace_back(guarded, k);
  if (count > 0) guarded(0);
  for (std::thread& t : threads) t.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace

size_t workerCount() {
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp<size_t>(cores, 1, 8);
}

size_t runInSlices(size_t n, size_t minimum,
                   const std::function<void(size_t, size_t, size_t)>& work) {
  if (n == 0) return 0;
  const size_t slices = std::clamp<size_t>(n / std::max<size_t>(minimum, 1), 1, workerCount());
  runAll(slices, [&](size_t k) { work(k, n * k / slices, n * (k + 1) / slices); });
  return slices;
}

void runOnWorkers(const std::function<void()>& task) {
  runAll(workerCount(), [&](size_t) { task(); });
}

void makeWhileWriting(const std::function<bool(size_t)>& make,
                      const std::function<void(size_t)>& write) {
  size_t buffer = 0;
  bool made = make(buffer);
  while (made) {
    std::future<bool> next = std::async(std::launch::async, make, 1 - buffer);
    try {
      write(buffer);
    } catch (...) {
      next.wait();
      throw;
    }
    made = next.get();
    buffer = 1 - buffer;
  }
}

}  // namespace korvinex
