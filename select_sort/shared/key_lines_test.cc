#include "select_sort/shared/key_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/errors.h"
#include "common/record_file.h"
#include "common/testing/test_support.h"

namespace korvinex {
namespace {

using testing::ScratchDirectory;
using testing::writeHostFile;

struct Read {
  int32_t number;
  std::string text;
};

Read throughChannel(const std::string& bytes) {
  writeHostFile("K.$$$", bytes);
  openFile(3, "K.$$$", 0, 5);
  Read r;
  readKeyLine(3, r.number, r.text);
  closeFile(3);
  return r;
}

// A key runs to the last quote of its line, whatever quotes it holds, on
// both paths; the fast reader takes the forms the programs write, and
// every line it takes reads exactly as through the channel.
TEST(KeyLines, KeysRunToTheLastQuoteOnBothPaths) {
  ScratchDirectory scratch;
  struct Case {
    std::string line;
    bool taken;  // by the mapped file
    int32_t number;
    std::string key;
  };
  const Case cases[] = {
      {"17,\"SMITH#####1017\"\r\n", true, 17, "SMITH#####1017"},
      {"1,\"A,B  1001#\"\r\n", true, 1, "A,B  1001#"},  // a comma inside quotes
      {"17,\"AB\"C####1001\"\r\n", true, 17, "AB\"C####1001"},
      {"2,\"\"\"AB##1002*\"\r\n", true, 2, "\"\"AB##1002*"},  // quotes at the start
      {"3,\"AB\"\"\r\n", true, 3, "AB\""},                    // one at the end
      {"4,\"\"\r\n", true, 4, ""},
      {"3,250.000000011\r\n", true, 3, "250.000000011"},
      {"4,-3.5\r\n", true, 4, "-3.5"},
      {"5, 7\r\n", true, 5, " 7"},  // a bare key keeps its blank
      {"000123456,\"X\"\r\n", true, 123456, "X"},
      {"1,\"ABC\"\n", false, 1, "ABC"},     // no CR
      {"1,\"ABC\" \r\n", false, 1, "ABC"},  // something after the last quote
      {"1,\"ABC\r\n", false, 1, "ABC"},     // no closing quote
      {"1,\"\r\n", false, 1, ""},
      {"1,A,B\r\n", false, 1, "A"},                      // a third item
      {"1,A\"B\r\n", false, 1, "A\"B"},                  // a quote inside a bare key
      {"2147483647,\"X\"\r\n", true, 2147483647, "X"},   // the highest record number
      {"2147483648,\"X\"\r\n", false, 2147483647, "X"},  // beyond it: the item's limit
      {"00000000001,\"X\"\r\n", false, 1, "X"},          // more digits than can be sure
      {" 1,\"X\"\r\n", false, 1, "X"},
      {"7\r\n", false, 7, ""},     // no key
      {"1,\"X\"", false, 1, "X"},  // no line end
  };
  for (const Case& c : cases) {
    const Read channel = throughChannel(c.line);
    EXPECT_EQ(channel.number, c.number) << c.line;
    EXPECT_EQ(channel.text, c.key) << c.line;
    writeHostFile("K.$$$", c.line);
    MappedKeyFile file;
    ASSERT_TRUE(file.open("K.$$$"));
    KeyLines lines;
    const bool taken = file.readLines(1, lines);
    EXPECT_EQ(taken, c.taken) << c.line;
    if (!taken) {
      EXPECT_EQ(lines.size(), 0u);
      EXPECT_EQ(file.linesRead(), 0u);
      continue;
    }
    ASSERT_EQ(lines.size(), 1u) << c.line;
    EXPECT_EQ(lines.recordNumbers[0], c.number) << c.line;
    EXPECT_EQ(lines.text(0), c.key) << c.line;
  }
}

TEST(KeyLines, CountsSkipsAndEnds) {
  ScratchDirectory scratch;
  std::string bytes;
  for (int k = 1; k <= 5; ++k) bytes += std::to_string(k) + ",\"K" + std::to_string(k) + "\"\r\n";
  writeHostFile("K.$$$", bytes +
                             "\x1a"
                             "9,\"after the end\"\r\n");
  MappedKeyFile file;
  ASSERT_TRUE(file.open("K.$$$"));
  EXPECT_EQ(file.skipLines(0), 0u);
  EXPECT_EQ(file.skipLines(1), 1u);
  KeyLines lines;
  ASSERT_TRUE(file.readLines(2, lines));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines.text(1), "K3");
  ASSERT_TRUE(file.readLines(10, lines));
  ASSERT_EQ(lines.size(), 4u);  // appended; the Ctrl-Z ends the data
  EXPECT_EQ(lines.recordNumbers.back(), 5);
  EXPECT_EQ(file.linesRead(), 5u);
  ASSERT_TRUE(file.readLines(10, lines));
  EXPECT_EQ(lines.size(), 4u);
  MappedKeyFile missing;
  EXPECT_FALSE(missing.open("NONE.$$$"));
}

// A file large enough for several workers is cut at line ends only.
TEST(KeyLines, LargeFilesAreCutAtLineEnds) {
  ScratchDirectory scratch;
  std::string bytes;
  for (int k = 1; k <= 300000; ++k) {
    bytes += std::to_string(k) + ",\"KEY" + std::string(k % 23, '#') + std::to_string(k) + "\"\r\n";
  }
  writeHostFile("K.$$$", bytes);
  MappedKeyFile file;
  ASSERT_TRUE(file.open("K.$$$"));
  KeyLines lines;
  ASSERT_TRUE(file.readLines(250000, lines));
  ASSERT_EQ(lines.size(), 250000u);
  ASSERT_TRUE(file.readLines(250000, lines));
  ASSERT_EQ(lines.size(), 300000u);
  for (int k = 1; k <= 300000; k += 997) {
    ASSERT_EQ(lines.recordNumbers[k - 1], k);
    ASSERT_EQ(lines.text(k - 1), "KEY" + std::string(k % 23, '#') + std::to_string(k));
  }
}

// Chunks are counted from the lengths of the lines before them: where the
// lines grow long or short, each chunk still takes exactly its lines.
TEST(KeyLines, ChunksTakeTheirLinesWhereLineLengthsChange) {
  ScratchDirectory scratch;
  auto key = [](int k) {
    const bool longLine = k > 200000 && k <= 230000;
    return std::string(longLine ? 300 : 1, 'A' + k % 26) + std::to_string(k);
  };
  constexpr int kLines = 330000;
  std::string bytes;
  for (int k = 1; k <= kLines; ++k) bytes += std::to_string(k) + ",\"" + key(k) + "\"\r\n";
  bytes += "330001,\"NO LINE END\"";
  writeHostFile("K.$$$", bytes);
  MappedKeyFile file;
  ASSERT_TRUE(file.open("K.$$$"));
  EXPECT_EQ(file.skipLines(150000), 150000u);
  int expected = 150001;
  while (expected <= kLines) {
    KeyLines lines;
    const size_t chunk = std::min(70000, kLines - expected + 1);
    ASSERT_TRUE(file.readLines(chunk, lines));
    ASSERT_EQ(lines.size(), chunk);
    for (size_t k = 0; k < lines.size(); ++k, ++expected) {
      ASSERT_EQ(lines.recordNumbers[k], expected);
      ASSERT_EQ(lines.text(k), key(expected));
    }
  }
  EXPECT_EQ(file.linesRead(), static_cast<size_t>(kLines));
  KeyLines last;
  EXPECT_FALSE(file.readLines(70000, last));  // the last line has no line end
  EXPECT_EQ(file.skipLines(70000), 1u);
  EXPECT_TRUE(file.atEnd());
}

}  // namespace
}  // namespace korvinex
