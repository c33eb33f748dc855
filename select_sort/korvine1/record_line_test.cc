#include "select_sort/korvine1/record_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
      {"a,b\r", 2, {"a", "b"}},  // a CR left before the line end ends the last item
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
      {"a,b,c,d", 3},   // extra comma
      {"a,b,", 2},      // line ending in a comma: one more empty item
      {"a,b", 3},       // missing comma: the record would run into the next line
      {"a,\"b,c", 3},   // unbalanced quote: the CR ends the item inside the quotes
      {"", 2},          // an empty line in a file of 2-field records
      {"a,b\rc,d", 4},  // a CR inside the line ends the record there
      {"a,b\rxy", 2},  {"\"a\"b,c,d", 2},
  };
  for (const Case& c : cases) {
    Record record;
    EXPECT_FALSE(splitRecordLine(c.line, c.fields, record)) << c.line;
  }
}

}  // namespace
}  // namespace korvinex::korvine1
