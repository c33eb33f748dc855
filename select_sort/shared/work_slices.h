// Pure computations over large chunks (sorting ranges, formatting lines)
// spread over the machine's cores. The work on each slice depends on its
// slice alone, so the result is the same however many workers take part;
// the program's files, screens and order are those of one worker. The
// workers are threads kept for the program's whole run; the calling thread
// takes the first slice and helps with the rest, so a call from within a
// slice ends too.
#pragma once

#include <cstddef>
#include <functional>

namespace korvinex {

// The workers to use: the machine's cores, at most 8, at least 1.
size_t workerCount();

// Splits [0, n) into consecutive slices of at least minimum elements (at
// most workerCount() slices) and runs work(slice, begin, end) for each, the
// slices at the same time. Returns the number of slices (0 when n is 0).
// Anything a slice throws is thrown here after every slice has ended.
size_t runInSlices(size_t n, size_t minimum,
                   const std::function<void(size_t slice, size_t begin, size_t end)>& work);

// Runs task() on workerCount() threads at once and waits for them all; the
// first exception is thrown here.
void runOnWorkers(const std::function<void()>& task);

// Makes blocks into two buffers in turn and writes them in order, the next
// block made (on a thread of its own, which may use the workers) while the
// one before is written here: make(buffer) fills buffer 0 or 1 and returns
// false, the buffer then empty, when no block is left; write(buffer) writes
// it. make never runs twice at once, nor write; make must not touch the
// console or the channels. What either throws is thrown here, once the
// other has ended.
void makeWhileWriting(const std::function<bool(size_t buffer)>& make,
                      const std::function<void(size_t buffer)>& write);

}  // namespace korvinex
