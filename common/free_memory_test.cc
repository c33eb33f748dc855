#include "common/free_memory.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/testing/test_support.h"

namespace korvinex {
namespace {

using testing::readHostFile;

TEST(LargestFreeBlock, BoundedByTheAddressSpaceLimit) {
  int64_t free = largestFreeBlock();
  EXPECT_GT(free, 0);
  EXPECT_LE(free, 2147483647);
  // Under a tight address-space limit only what is left of it is offered.
  EXPECT_EXIT(
      {
        struct rlimit limit;
        getrlimit(RLIMIT_AS, &limit);
        std::string status = readHostFile("/proc/self/status");
        long long size = std::atoll(status.c_str() + status.find("VmSize:") + 7) * 1024;
        limit.rlim_cur = static_cast<rlim_t>(size + (64 << 20));
        setrlimit(RLIMIT_AS, &limit);
        int64_t left = largestFreeBlock();
        std::exit(left <= (64 << 20) && left > (32 << 20) ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// The hint changes nothing a program can see: the block, filled before and
// after it, and the bytes around it, also for a block that starts or ends
// inside a page or is smaller than one.
TEST(AdviseLargePages, LeavesTheBlockAndItsNeighboursAsTheyWere) {
  struct Block {
    size_t offset, size;
  };
  const Block blocks[] = {{0, 0}, {1, 1}, {17, 4000}, {4096, 8192}, {100, (6 << 20) + 123}};
  for (const Block& block : blocks) {
    std::vector<char> memory(block.offset + block.size + 4096);
    for (size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<char>(i * 7 + 3);
    const std::vector<char> before = memory;
    adviseLargePages(memory.data() + block.offset, block.size);
    EXPECT_EQ(memory, before) << "block at " << block.offset << " of " << block.size;
    for (size_t i = 0; i < block.size; ++i) memory[block.offset + i] = 'x';
    for (size_t i = 0; i < memory.size(); ++i) {
      const bool inside = i >= block.offset && i < block.offset + block.size;
      ASSERT_EQ(memory[i], inside ? 'x' : before[i]) << "byte " << i;
    }
  }
}

}  // namespace
}  // namespace korvinex
