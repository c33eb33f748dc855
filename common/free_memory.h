// The free-memory figure the programs show and size their work by.
#pragma once

#include <cstddef>
#include <cstdint>

namespace korvinex {

// The memory the system could still give: what the kernel reports available,
// bounded by this process's address-space and data limits and by its memory
// control group; capped at kFreeMemoryCap bytes.
inline constexpr int64_t kFreeMemoryCap = 2147483647;
int64_t largestFreeBlock();

// A hint for a large block that is about to be filled front to back, such as
// the storage of an index reserved before its build: the system is asked to
// back it with large pages, one page fault where small pages take hundreds.
// Its contents and size are unchanged; a system that declines changes nothing.
void adviseLargePages(void* data, size_t size);

}  // namespace korvinex
