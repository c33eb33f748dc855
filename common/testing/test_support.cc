/*
 * Gives unit tests throw-away surroundings and forced disk failures. Constructors change state
 * shared by the whole process, the current directory or an environment variable, so scratch
 * directories must end in reverse order of their making. The disk fakes fail as system calls do,
 * with errno set and -1 returned.
 */
#include "common/testing/test_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "common/charset.h"
#include "common/errors.h"

namespace korvinex::testing {

namespace {

// Unit tests run in code page 437 whatever the locale, unless
// KORVINEX_CHARSET chooses; the tests of utf-8 put it in use themselves.
[[maybe_unused]] const bool charsetForTests = [] {
  if (std::getenv("KORVINEX_CHARSET") == nullptr) setCharset(Charset::Cp437);
  return true;
}();

}  // namespace

ScratchDirectory::ScratchDirectory() {
  previous_ = std::filesystem::current_path().string();
  std::string pattern = (std::filesystem::temp_directory_path() / "korvinex-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real name afterwards.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  std::filesystem::current_path(path_);
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  // Step out before removing the tree; the error_code overloads keep a failed cleanup from
  // throwing out of the destructor.
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

// A file that cannot be opened reads as "", just like an empty one.
std::string readHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void writeHostFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

void makeExecutable(const std::string& path, const std::string& bytes) {
  writeHostFile(path, bytes);
  chmod(path.c_str(), 0755);
}

ProgramHome::ProgramHome(const std::string& dir, std::initializer_list<const char*> programs) {
  std::filesystem::create_directories(dir);
  for (const char* program : programs) {
    const std::string path = dir + "/" + program;
    writeHostFile(path, "#!/bin/sh\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }
  setenv("KORVINEX_HOME", dir.c_str(), 1);
}

ProgramHome::~ProgramHome() { unsetenv("KORVINEX_HOME"); }

std::string errorCodeOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const RuntimeError& error) {
    return error.code;
  }
  return "";
}

int openRefusingWrites(const char* path, int flags) {
  // O_RDONLY is zero on Linux and cannot be tested as a bit, so the access mode is masked out:
  // O_RDONLY | O_CLOEXEC passes, O_RDWR is refused.
  if ((flags & O_ACCMODE) != O_RDONLY) {
    errno = EACCES;
    return -1;
  }
  return ::open(path, flags);
}

int64_t writeRefusedDiskFull(int, const char*, size_t, int64_t) {
  errno = ENOSPC;
  return -1;
}

}  // namespace korvinex::testing
