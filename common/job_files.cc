#include "common/job_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/dos_paths.h"

namespace korvinex {

namespace {

// The claims as plain C strings, so that a signal handler can use them: the
// folder as an absolute host path and the name pattern of its files.
constexpr size_t kFolderRoom = 4096;
constexpr size_t kPatternRoom = 64;
constexpr int kClaimRoom = 32;

struct Claim {
  char folder[kFolderRoom];
  char pattern[kPatternRoom];
};

Claim claims[kClaimRoom];
// A claim counts only once it is written whole.
volatile sig_atomic_t claimCount = 0;

// The head of an entry as getdents64 lays it out, its name right after the
// type byte: the folder is read with the system call itself, as the
// directory stream functions may allocate.
struct FolderEntry {
  uint64_t inode;
  int64_t offset;
  unsigned short length;
  unsigned char type;
};
constexpr size_t kEntryNameOffset = offsetof(FolderEntry, type) + 1;

// One pass over the open folder, removing each regular file that matches;
// true when it removed one (the folder is read again then, since removing
// while reading may skip an entry).
bool removeMatches(int folder, const char* pattern) noexcept {
  alignas(8) static char entries[8192];
  bool removed = false;
  if (::lseek(folder, 0, SEEK_SET) != 0) return false;
  for (;;) {
    const long got = ::syscall(SYS_getdents64, folder, entries, sizeof entries);
    if (got <= 0) return removed;
    for (long at = 0; at < got;) {
      FolderEntry entry;
      std::memcpy(&entry, entries + at, sizeof entry);
      const char* name = entries + at + kEntryNameOffset;
      at += entry.length;
      if (!matchWildcard(pattern, name)) continue;
      struct stat st;
      if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
          ::unlinkat(folder, name, 0) == 0) {
        removed = true;
      }
    }
  }
}

// The last part of a DOS name: what follows its drive and its last backslash.
std::string_view lastPart(std::string_view name) {
  const size_t cut = name.find_last_of(":\\/");
  return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

}  // namespace

void claimJobFile(std::string_view name) {
  const std::string_view pattern = lastPart(name);
  std::string folder = hostPath(name.substr(0, name.size() - pattern.size()));
  if (folder.empty() || folder.front() != '/') {
    char cwd[kFolderRoom];
    if (::getcwd(cwd, sizeof cwd) == nullptr) return;
    folder = folder.empty() || folder == "." ? std::string(cwd) : std::string(cwd) + "/" + folder;
  }
  if (pattern.empty() || pattern.size() >= kPatternRoom || folder.size() >= kFolderRoom) return;
  const int count = claimCount;
  for (int i = 0; i < count; ++i) {
    if (folder == claims[i].folder && pattern == claims[i].pattern) return;
  }
  if (count == kClaimRoom) return;
  Claim& claim = claims[count];
  std::memcpy(claim.folder, folder.c_str(), folder.size() + 1);
  std::memcpy(claim.pattern, pattern.data(), pattern.size());
  claim.pattern[pattern.size()] = '\0';
  std::atomic_signal_fence(std::memory_order_release);
  claimCount = count + 1;
}

void removeJobFiles() noexcept {
  const int count = claimCount;
  std::atomic_signal_fence(std::memory_order_acquire);
  for (int i = 0; i < count; ++i) {
    const int folder = ::open(claims[i].folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) continue;
    while (removeMatches(folder, claims[i].pattern)) {
    }
    ::close(folder);
  }
}

void forgetJobFiles() { claimCount = 0; }

}  // namespace korvinex
