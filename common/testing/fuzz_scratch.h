// The scratch folder of a fuzz run: made under the temporary directory
// (TMPDIR, else /tmp) when first asked for, and removed with everything in
// it when the run ends, so that fuzz runs leave nothing behind.
#pragma once

#include <stdlib.h>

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

}  // namespace korvinex::testing
