// The free-memory figure the programs show and size their work by.
#pragma once

#include <cstdint>

namespace korvinex {

// The memory the system could still give: what the kernel reports available,
// bounded by this process's address-space and data limits and by its memory
// control group; capped at kFreeMemoryCap bytes.
inline constexpr int64_t kFreeMemoryCap = 2147483647;
int64_t largestFreeBlock();

}  // namespace korvinex
