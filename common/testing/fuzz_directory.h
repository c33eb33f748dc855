// For the fuzzers: one fresh directory under TMPDIR (else /tmp), made on the
// first input and the current directory from then on, in which each input is
// written as the file under test. It goes when the run ends, so that runs
// leave nothing behind.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace korvinex::testing {

class FuzzDirectory {
 public:
  FuzzDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/korvinex-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) abort();
    path_ = pattern;
  }
  ~FuzzDirectory() {
    std::error_code ignored;
    std::filesystem::current_path("/", ignored);
    std::filesystem::remove_all(path_, ignored);
  }

 private:
  std::string path_;
};

// The fuzzers' own check: a broken property aborts, which the fuzzer reports.
inline void check(bool condition) {
  if (!condition) abort();
}

// Makes the fuzz directory the current one (once) and writes BYTES there
// under NAME, replacing what the last input left.
inline void writeFuzzInput(const std::string& name, const uint8_t* bytes, size_t size) {
  static const FuzzDirectory directory;
  FILE* file = std::fopen(name.c_str(), "wb");
  check(file != nullptr);
  if (size > 0) check(std::fwrite(bytes, 1, size, file) == size);
  std::fclose(file);
}

}  // namespace korvinex::testing
