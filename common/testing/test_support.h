// Helpers shared by the unit tests: a fresh directory to work in, stand-in
// programs, host files, environment variables set for one test, the code an
// error path throws, fakes for the disk's failures, and the character set in
// use (unit tests run in cp437 unless they choose). Built once into
// korvinex_test_support, which every test binary links.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>

#include "common/charset.h"

namespace korvinex::testing {

// Puts a character set in use until the object goes.
class CharsetInUse {
 public:
  explicit CharsetInUse(Charset chosen) : previous_(charset()) { setCharset(chosen); }
  ~CharsetInUse() { setCharset(previous_); }
  CharsetInUse(const CharsetInUse&) = delete;
  CharsetInUse& operator=(const CharsetInUse&) = delete;

 private:
  Charset previous_;
};

// Makes a fresh empty directory, changes into it, and removes it on destruction.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string previous_;
};

// A program directory of stand-ins for the named programs ("korvinex", ...)
// in DIR, so that chainTo finds them; KORVINEX_HOME points there until the
// object goes.
class ProgramHome {
 public:
  ProgramHome(const std::string& dir, std::initializer_list<const char*> programs);
  ~ProgramHome();
};

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    if (old != nullptr) old_ = old;
    had_ = old != nullptr;
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_)
      setenv(name_.c_str(), old_.c_str(), 1);
    else
      unsetenv(name_.c_str());
  }

 private:
  std::string name_;
  std::string old_;
  bool had_ = false;
};

// Whole contents of a host file, and writing one.
std::string readHostFile(const std::string& path);
void writeHostFile(const std::string& path, const std::string& bytes);

// Writes a host file that may be run (mode 0755).
void makeExecutable(const std::string& path, const std::string& bytes);

// The code of the RuntimeError that CALL throws, or "" when CALL returns:
// `EXPECT_EQ(errorCodeOf([&] { ... }), "DW")`. Other exceptions go on to the
// test.
std::string errorCodeOf(const std::function<void()>& call);

// An open(2) for setDiskOpenForTesting that refuses every opening for writing
// with EACCES, as for a file the user may only read.
int openRefusingWrites(const char* path, int flags);

// A write for setDiskWriteForTesting that writes nothing: every write fails
// with ENOSPC, as on a full disk.
int64_t writeRefusedDiskFull(int fd, const char* data, size_t size, int64_t offset);

}  // namespace korvinex::testing
