#include "common/record.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/record_file.h"
#include "common/testing/test_support.h"

namespace korvinex {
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
    EXPECT_EQ(countRecordLineFields(c.line), c.fields) << c.line;
  }
}

// A field ends at its comma, its closing quote or a CR wherever that stands
// in a long line, among bytes one bit away from them.
TEST(RecordLine, FieldsEndWhereverTheirEndStands) {
  const std::string filler = "x\xac\x8d-\xa2+\x0c#";
  const auto fill = [&filler](size_t n) {
    std::string text;
    for (size_t i = 0; i < n; ++i) text += filler[i % filler.size()];
    return text;
  };
  for (size_t first = 0; first <= 20; ++first) {
    for (size_t second = 0; second <= 20; second += 3) {
      const std::string a = fill(first);
      const std::string b = fill(second);
      Record record;
      EXPECT_TRUE(splitRecordLine(a + "," + b, 2, record));
      EXPECT_EQ(record, (Record{a, b})) << first << ' ' << second;
      EXPECT_TRUE(splitRecordLine("\"" + a + ",\"" + b + ",x", 2, record));
      EXPECT_EQ(record, (Record{a + ",", "x"})) << first << ' ' << second;
      EXPECT_FALSE(splitRecordLine(a + "\r" + b + ",x", 2, record)) << first << ' ' << second;
    }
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

// recordLineReadsBack says exactly when the written line gives the record
// back: checked against the split of the line it makes, for random records
// over the bytes that matter.
TEST(RecordLine, ReadsBackExactlyWhenTheSplitGivesTheValues) {
  std::mt19937 random(5);
  const std::string alphabet = "a ,;\"\r";
  int refused = 0;
  for (int round = 0; round < 20000; ++round) {
    Record record(1 + random() % 4);
    for (std::string& field : record)
      for (size_t len = random() % 5; len > 0; --len)
        field.push_back(alphabet[random() % alphabet.size()]);
    for (LastFieldType type : {LastFieldType::Character, LastFieldType::Numeric}) {
      Record back;
      const bool same = splitRecordLine(assembleRecordLine(record, type),
                                        static_cast<int>(record.size()), back) &&
                        back == record;
      EXPECT_EQ(recordLineReadsBack(record, type), same)
          << '[' << assembleRecordLine(record, type) << ']';
      if (!same) ++refused;
    }
  }
  EXPECT_GT(refused, 1000);
}

TEST(RecordLine, FieldsThatWouldReadBackCut) {
  using enum LastFieldType;
  EXPECT_FALSE(recordLineReadsBack({"x", "ab\"c"}, Character));  // "ab"c" reads as ab
  EXPECT_FALSE(recordLineReadsBack({"x", " \"q\""}, Character));
  EXPECT_FALSE(recordLineReadsBack({"a\"b;c", "x"}, Character));
  EXPECT_FALSE(recordLineReadsBack({"\"q", "x"}, Numeric));   // a bare field opening quotes
  EXPECT_FALSE(recordLineReadsBack({"x", "1,5"}, Numeric));   // a bare last field split
  EXPECT_TRUE(recordLineReadsBack({"ab\"c", "x"}, Numeric));  // a quote inside a bare field
  EXPECT_TRUE(recordLineReadsBack({"a,b", ""}, Character));
  EXPECT_TRUE(recordLineReadsBack({"a;b", ""}, Numeric));
}

// Blank lines after the last record are not records; blank lines with a
// record after them are, in their places.
TEST(RecordLines, BlankLinesCountOnlyBeforeARecord) {
  korvinex::testing::ScratchDirectory scratch;
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"a\r\nb\r\n\r\n\r\n", {"a", "b"}},
      {"a\r\n\r\n\r\nb\r\n\r\n", {"a", "", "", "b"}},
      {"a\n\nb\n\n", {"a", "", "b"}},  // bare LF line ends
      {"\r\n\r\n", {}},                // no record at all
      {"", {}},
      {"a\r\n\r\n\x1a\r\nb\r\n", {"a"}},  // the data ends at the Ctrl-Z
      {"a\r\n\r\nb", {"a", "", "b"}},     // a last line without its line end
      {"a\r\n  \r\n\r\n", {"a", "  "}},   // blanks are more than a line end
  };
  for (const Case& c : cases) {
    korvinex::testing::writeHostFile("T.TXT", c.bytes);
    openFile(1, "T.TXT", 0, 1);
    RecordLines records(1);
    std::vector<std::string> got;
    std::string line;
    while (records.next(line)) got.push_back(line);
    EXPECT_FALSE(records.next(line)) << "the end is met again";
    closeFile(1);
    EXPECT_EQ(got, c.lines) << ::testing::PrintToString(c.bytes);
  }
}

TEST(RecordLine, TrailingFillOfTheLastField) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Smith   ", "Smith"}, {"  ", ""}, {" ", " "}, {"a", "a"}, {"a b ", "a b"}, {"", ""},
  };
  for (const auto& c : cases) {
    std::string field = c.first;
    trimLastField(field);
    EXPECT_EQ(field, c.second) << '[' << c.first << ']';
  }
}

}  // namespace
}  // namespace korvinex
