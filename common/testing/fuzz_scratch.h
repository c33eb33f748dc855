// The scratch folder of a fuzz run: made under the temporary directory
// (TMPDIR, else /tmp) when first asked for, and removed with everything in
// it when the run ends, so that fuzz runs leave nothing behind. For the
// fuzzers of the files users edit by hand, writeFuzzInput makes it the
// current directory and writes each input there as the file under test.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace korvinex::testing {

class FuzzScratchFolder {
 public:
  // A fresh folder named PREFIX and six random characters.
  explicit FuzzScratchFolder(std::string_view prefix) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) abort();
    path_ = pattern;
  }
  ~FuzzScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  FuzzScratchFolder(const FuzzScratchFolder&) = delete;
  FuzzScratchFolder& operator=(const FuzzScratchFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The fuzzers' own check: a broken property aborts, which the fuzzer reports.
inline void check(bool condition) {
  if (!condition) abort();
}

// Makes the run's scratch folder the current directory (once) and writes
// BYTES there under NAME, replacing what the last input left.
inline void writeFuzzInput(const std::string& name, const uint8_t* bytes, size_t size) {
  static const FuzzScratchFolder folder("korvinex-fuzz");
  static const bool entered = chdir(folder.path().c_str()) == 0;
  check(entered);
  FILE* file = std::fopen(name.c_str(), "wb");
  check(file != nullptr);
  if (size > 0) check(std::fwrite(bytes, 1, size, file) == size);
  std::fclose(file);
}

}  // namespace korvinex::testing
