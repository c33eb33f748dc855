#include "select_sort/shared/mapped_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/testing/test_support.h"

namespace korvinex {
namespace {

using testing::ScratchDirectory;
using testing::writeHostFile;

// The data end at the first Ctrl-Z however the file is cut into slices for
// the search, read from start to end or not.
TEST(MappedFile, DataEndAtTheFirstCtrlZ) {
  ScratchDirectory scratch;
  constexpr size_t kSlice = MappedFile::kSearchSlice;
  const size_t size = 3 * kSlice + kSlice / 2;
  struct Case {
    std::vector<size_t> ctrlZ;
    size_t end;
  };
  const Case cases[] = {
      {{}, size},
      {{0}, 0},
      {{kSlice - 1, 2 * kSlice + 5}, kSlice - 1},
      {{3 * kSlice + 7, kSlice + 3}, kSlice + 3},
      {{size - 1}, size - 1},
  };
  for (const Case& c : cases) {
    std::string bytes(size, 'x');
    for (size_t at : c.ctrlZ) bytes[at] = 26;
    writeHostFile("F.TXT", bytes);
    for (bool sequential : {false, true}) {
      MappedFile file;
      ASSERT_TRUE(file.open("F.TXT", sequential));
      EXPECT_EQ(file.data().size(), c.end) << sequential;
      EXPECT_EQ(file.data().find('\x1a'), std::string_view::npos);
      EXPECT_EQ(file.data().substr(0, 8), std::string(std::min<size_t>(c.end, 8), 'x'));
    }
  }
  writeHostFile("EMPTY.TXT", "");
  MappedFile empty;
  ASSERT_TRUE(empty.open("EMPTY.TXT", true));
  EXPECT_TRUE(empty.data().empty());
  EXPECT_FALSE(empty.open("NONE.TXT", true));
}

}  // namespace
}  // namespace korvinex
