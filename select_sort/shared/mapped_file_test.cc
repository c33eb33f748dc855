/*
 * Checks the LF count against std::count, and the end of the data against files with Ctrl-Zs set
 * at chosen offsets. The files span several search slices, so that hits fall in different workers'
 * ranges, and each is opened both with and without sequential reading.
 */
#include "select_sort/shared/mapped_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/testing/test_support.h"

namespace korvinex {
namespace {

using testing::ScratchDirectory;
using testing::writeHostFile;

// Every LF counts, wherever it stands and however many stand together.
TEST(MappedFile, LineEndsCounted) {
  // The last case sets bytes close to LF, 0x8A and 0x0B, among three real ones.
  const std::string cases[] = {"",
                               "x",
                               "\n",
                               "\n\n\n",
                               "ab\ncd",
                               "ab\r\ncd\r\n",
                               std::string(100, '\n') + "x",
                               "\x8a\n\x0a\x0b\n"};
  for (const std::string& bytes : cases) {
    EXPECT_EQ(countLineEnds(bytes),
              static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')))
        << bytes.size();
  }
  std::string lines;
  for (int k = 1; k <= 5000; ++k) lines += std::string(static_cast<size_t>(k % 97), 'y') + "\r\n";
  EXPECT_EQ(countLineEnds(lines), 5000u);
  // Leaves off the first byte, a 'y', and the last, a LF: one line end fewer.
  EXPECT_EQ(countLineEnds(std::string_view(lines).substr(1, lines.size() - 2)), 4999u);
}

// The data end at the first Ctrl-Z however the file is cut into slices for
// the search, read from start to end or not.
TEST(MappedFile, DataEndAtTheFirstCtrlZ) {
  ScratchDirectory scratch;
  constexpr size_t kSlice = MappedFile::kSearchSlice;
  // Three and a half slices, so the last one searched is short.
  const size_t size = 3 * kSlice + kSlice / 2;
  struct Case {
    std::vector<size_t> ctrlZ;
    size_t end;
  };
  // With two Ctrl-Zs the lower offset must win, whichever is listed first and whichever slice
  // finishes first.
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
      // In the sequential round the search has given its pages back, so this also checks that they
      // read the same again.
      EXPECT_EQ(file.data().substr(0, 8), std::string(std::min<size_t>(c.end, 8), 'x'));
    }
  }
  writeHostFile("EMPTY.TXT", "");
  MappedFile empty;
  ASSERT_TRUE(empty.open("EMPTY.TXT", true));
  EXPECT_TRUE(empty.data().empty());
  // A failed open reports false even on an object that was open before.
  EXPECT_FALSE(empty.open("NONE.TXT", true));
}

}  // namespace
}  // namespace korvinex
