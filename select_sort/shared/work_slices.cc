#include "select_sort/shared/work_slices.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace korvinex {
namespace {

// The tasks 0..count-1 of one call of runAll. The caller runs task 0 and
// then takes further tasks like any worker, so a batch ends even when
// every worker is busy elsewhere (a task that itself runs slices).
struct Batch {
  const std::function<void(size_t)>* task = nullptr;
  size_t count = 0;
  std::atomic<size_t> next{1};  // the next task to take; 0 is the caller's
  std::mutex mutex;
  std::condition_variable ended;
  size_t done = 0;
  std::exception_ptr failure;

  // Runs task k, keeping the first exception of the batch.
  void run(size_t k) {
    std::exception_ptr thrown;
    try {
      (*task)(k);
    } catch (...) {
      thrown = std::current_exception();
    }
    std::lock_guard<std::mutex> lock(mutex);
    if (thrown && !failure) failure = thrown;
    if (++done == count) ended.notify_all();
  }
  // Takes and runs tasks while any is left.
  void runSome() {
    for (size_t k = next.fetch_add(1); k < count; k = next.fetch_add(1)) run(k);
  }
};

// Threads kept for the whole run of the program, waiting for batches: a
// thread costs far more to start than most slices take to do. They are made
// on first use, with the terminal's signals blocked (those are the main
// thread's business), and are never stopped: the program's end or its next
// program's exec ends them.
class WorkerPool {
 public:
  static WorkerPool& instance() {
    static WorkerPool* pool = new WorkerPool(workerCount() - 1);
    return *pool;
  }

  void runAll(size_t count, const std::function<void(size_t)>& task) {
    // Shared with the workers that take its tasks: one may still hold it
    // for a moment after the last task has ended.
    auto batch = std::make_shared<Batch>();
    batch->task = &task;
    batch->count = count;
    if (count > 1) {
      std::lock_guard<std::mutex> lock(mutex_);
      waiting_.push_back(batch);
      work_.notify_all();
    }
    batch->run(0);
    batch->runSome();
    {
      std::unique_lock<std::mutex> lock(batch->mutex);
      batch->ended.wait(lock, [&] { return batch->done == batch->count; });
    }
    if (count > 1) {
      std::lock_guard<std::mutex> lock(mutex_);
      waiting_.erase(std::find(waiting_.begin(), waiting_.end(), batch));
    }
    if (batch->failure) std::rethrow_exception(batch->failure);
  }

 private:
  explicit WorkerPool(size_t threads) {
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    for (size_t k = 0; k < threads; ++k) std::thread([this] { work(); }).detach();
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }

  // The oldest batch with a task left, if any.
  std::shared_ptr<Batch> batchWithTasks() const {
    for (const auto& batch : waiting_) {
      if (batch->next.load() < batch->count) return batch;
    }
    return nullptr;
  }

  void work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      std::shared_ptr<Batch> batch;
      work_.wait(lock, [&] { return (batch = batchWithTasks()) != nullptr; });
      lock.unlock();
      batch->runSome();
      batch.reset();
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable work_;
  std::deque<std::shared_ptr<Batch>> waiting_;
};

// Runs the tasks on the workers (the first on this thread) and rethrows the
// first exception any of them threw, once all have ended.
void runAll(size_t count, const std::function<void(size_t)>& task) {
  if (count == 0) return;
  WorkerPool::instance().runAll(count, task);
}

}  // namespace

size_t workerCount() {
  const unsigned cores = std::thread::hardware_concurrency();
  // hardware_concurrency() may return 0 when the count is unknown; that becomes 1.
  return std::clamp<size_t>(cores, 1, 8);
}

size_t runInSlices(size_t n, size_t minimum,
                   const std::function<void(size_t, size_t, size_t)>& work) {
  if (n == 0) return 0;
  const size_t slices = std::clamp<size_t>(n / std::max<size_t>(minimum, 1), 1, workerCount());
  // With n = 10 and 3 slices the bounds are 0, 3, 6, 10: neighbours share a bound, leaving no gap
  // or overlap.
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
    // The write is task 0, on this thread; the next block is made by a
    // worker (or here after the write, were every worker busy).
    bool madeNext = false;
    runAll(2, [&](size_t k) {
      if (k == 0) {
        write(buffer);
      } else {
        madeNext = make(1 - buffer);
      }
    });
    made = madeNext;
    buffer = 1 - buffer;
  }
}

}  // namespace korvinex
