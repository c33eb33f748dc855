#include "select_sort/korvine1/record_line.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/common_test_support.h"
#include "common/errors.h"
#include "common/record_file.h"

namespace korvinex::korvine1 {
namespace {

TEST(RecordLine, AlignedRecordsSplitByTheItemRules) {
  struct Case {
    std::string line;
    int fields;
    Record record;
  };
  const std::vector<Case> cases = {
      {"SMITH,JOHN,\"12 Oak St, Apt 4\",42", 4, {"SMITH", "JOHN", "12 Oak St, Apt 4", "42"}},
      {"ab, \"cd\",ef", 3, {"ab", " \"cd\"", "ef"}},  // a quote after a space is text
      {"\"x\"yz,w", 2, {"x", "w"}},      // after the closing quote up to the comma: dropped
      {"a,\"b\"    ", 2, {"a", "b"}},    // fixed-length fill after a quoted last field
      {"a,b     ", 2, {"a", "b     "}},  // unquoted fill stays for the trim
      {"", 1, {""}},
      {",", 2, {"", ""}},
      {"\"\",\"\"", 2, {"", ""}},
      {"one", 1, {"one"}},
  };
  for (const Case& c : cases) {
    Record record;
    EXPECT_TRUE(splitRecordLine(c.line, c.fields, record)) << c.line;
    EXPECT_EQ(record, c.record) << c.line;
  }
}

TEST(RecordLine, MisalignedRecordsAreRefused) {
  struct Case {
    std::string line;
    int fields;
  };
  const std::vector<Case> cases = {
      {"a,b,c,d", 3},                   // extra comma
      {"a,b,", 2},                      // line ending in a comma: one more empty item
      {"a,b", 3},                       // missing comma: the record would run into the next line
      {"a,\"b,c", 3},                   // unbalanced quote: the CR ends the item inside the quotes
      {"", 2},                          // an empty line in a file of 2-field records
      {"a,b\rc,d", 4},                  // a CR inside the line ends the record there
      {"a,b\rxy", 2},    {"a,b\r", 2},  // CR CR LF
      {"\"a\"b,c,d", 2},
  };
  for (const Case& c : cases) {
    Record record;
    EXPECT_FALSE(splitRecordLine(c.line, c.fields, record)) << c.line;
  }
}

// A record accepted here must be what the item reader reads from the same
// line of a file, ending exactly at the line's end; a refused one must not.
// A line the reader ends wrongly shows as a following line not met intact.
TEST(RecordLine, AgreesWithTheItemReader) {
  korvinex::testing::ScratchDirectory scratch;
  std::mt19937 random(11);
  const std::string alphabet = "ab ,\"";
  const std::string sentinel = "\x01end";
  int accepted = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string line;
    for (size_t len = random() % 9; len > 0; --len)
      line.push_back(alphabet[random() % alphabet.size()]);
    const int fields = 1 + static_cast<int>(random() % 4);
    const char* lineEnd = round % 2 ? "\r\n" : "\n";
    korvinex::testing::writeHostFile("T.TXT", line + lineEnd + sentinel + lineEnd);

    Record split;
    const bool aligned = splitRecordLine(line, fields, split);
    Record read;
    bool reachedSentinel = false;
    setEndHandler(1);
    openFile(1, "T.TXT", 0, 1);
    try {
      for (int k = 0; k < fields; ++k) read.push_back(readItem(1));
      reachedSentinel = readItem(1) == sentinel;
    } catch (const EndOfFile&) {
    }
    closeFile(1);
    EXPECT_EQ(aligned, reachedSentinel) << '[' << line << "] " << fields;
    if (aligned) {
      ++accepted;
      EXPECT_EQ(split, read) << '[' << line << "] " << fields;
    }
  }
  EXPECT_GT(accepted, 300);  // enough accepted lines for the comparison to mean something
}

}  // namespace
}  // namespace korvinex::korvine1
