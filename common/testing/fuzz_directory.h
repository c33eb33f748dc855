// For the fuzzers of the files users edit by hand: one fresh directory,
// made on the first input and kept as the current directory, in which each
// input is written as the file under test.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace korvinex::testing {

// Makes the fuzz directory the current one (once) and writes BYTES there
// under NAME, replacing what the last input left.
inline void writeFuzzInput(const std::string& name, const uint8_t* bytes, size_t size) {
  static const bool entered = [] {
    char pattern[] = "/tmp/korvinex-fuzz-XXXXXX";
    if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) abort();
    return true;
  }();
  (void)entered;
  FILE* file = std::fopen(name.c_str(), "wb");
  if (file == nullptr) abort();
  if (size > 0 && std::fwrite(bytes, 1, size, file) != size) abort();
  std::fclose(file);
}

// The fuzzers' own check: a broken property aborts, which the fuzzer reports.
inline void check(bool condition) {
  if (!condition) abort();
}

}  // namespace korvinex::testing
