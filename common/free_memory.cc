// The free-memory figure: what the kernel, the resource limits and the
// memory control group still allow this process.
#include "common/free_memory.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace korvinex {

namespace {

// A "Name:   123 kB" figure of a /proc file, in bytes; -1 when absent.
int64_t procFigure(const char* file, std::string_view name) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, name.size(), name) != 0 || line.size() <= name.size() ||
        line[name.size()] != ':')
      continue;
    std::istringstream fields(line.substr(name.size() + 1));
    int64_t value = -1;
    std::string unit;
    fields >> value >> unit;
    if (value < 0) return -1;
    return unit == "kB" ? value * 1024 : value;
  }
  return -1;
}

// What a resource limit still allows, given the part already in use.
int64_t limitLeft(int resource, const char* usedFigure) {
  struct rlimit limit;
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return INT64_MAX;
  int64_t used = procFigure("/proc/self/status", usedFigure);
  if (used < 0) used = 0;
  int64_t cap = limit.rlim_cur > static_cast<rlim_t>(INT64_MAX)
                    ? INT64_MAX
                    : static_cast<int64_t>(limit.rlim_cur);
  return std::max<int64_t>(0, cap - used);
}

// A number alone in a file (cgroup figures); -1 when absent or "max".
int64_t fileNumber(const char* file) {
  std::ifstream in(file);
  int64_t value = -1;
  if (!(in >> value)) return -1;
  return value;
}

// A "name value" figure of a cgroup memory.stat file; 0 when absent.
int64_t statFigure(const char* file, std::string_view name) {
  std::ifstream in(file);
  std::string key;
  int64_t value = 0;
  while (in >> key >> value)
    if (key == name) return value;
  return 0;
}

// What the memory control group of this process still allows (version 2,
// else version 1); file pages that can be dropped do not count as used.
int64_t controlGroupLeft() {
  struct Layout {
    const char* limit;
    const char* usage;
    const char* stat;
    const char* inactiveFile;
  } layouts[] = {
      {"/sys/fs/cgroup/memory.max", "/sys/fs/cgroup/memory.current", "/sys/fs/cgroup/memory.stat",
       "inactive_file"},
      {"/sys/fs/cgroup/memory/memory.limit_in_bytes", "/sys/fs/cgroup/memory/memory.usage_in_bytes",
       "/sys/fs/cgroup/memory/memory.stat", "total_inactive_file"},
  };
  for (const Layout& layout : layouts) {
    int64_t limit = fileNumber(layout.limit);
    int64_t usage = fileNumber(layout.usage);
    if (limit < 0 || usage < 0) continue;
    usage -= std::min(usage, statFigure(layout.stat, layout.inactiveFile));
    return std::max<int64_t>(0, limit - usage);
  }
  return INT64_MAX;
}

}  // namespace

int64_t largestFreeBlock() {
  int64_t available = procFigure("/proc/meminfo", "MemAvailable");
  if (available < 0) available = procFigure("/proc/meminfo", "MemFree");
  if (available < 0) available = kFreeMemoryCap;
  available = std::min(available, limitLeft(RLIMIT_AS, "VmSize"));
  available = std::min(available, limitLeft(RLIMIT_DATA, "VmData"));
  available = std::min(available, controlGroupLeft());
  return std::clamp<int64_t>(available, 0, kFreeMemoryCap);
}

void adviseLargePages(void* data, size_t size) {
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pageSize <= 0 || size == 0) return;
  const uintptr_t page = static_cast<uintptr_t>(pageSize);
  const uintptr_t from = (reinterpret_cast<uintptr_t>(data) + page - 1) / page * page;
  const uintptr_t to = (reinterpret_cast<uintptr_t>(data) + size) / page * page;
  if (from < to) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

}  // namespace korvinex
