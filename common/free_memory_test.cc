#include "common/free_memory.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdlib>
#include <string>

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

}  // namespace
}  // namespace korvinex
