#include "csv_bridge/sheet_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvinex::csv {
namespace {

TEST(SheetWriter, QuotesOnlyWhereACellNeedsThem) {
  struct Case {
    std::vector<std::string> cells;
    std::string row;
  };
  const std::vector<Case> cases = {
      {{"a", " b ", ""}, "a, b ,\r\n"},
      {{"a,b", "say \"hi\"", "x;y"}, "\"a,b\",\"say \"\"hi\"\"\",x;y\r\n"},
      {{"two\r\nlines", "cr\r", "lf\n"}, "\"two\r\nlines\",\"cr\r\",\"lf\n\"\r\n"},
      {{""}, "\"\"\r\n"},  // not a blank line
      {{"", ""}, ",\r\n"},
      // The mark would be dropped as the sheet's own at its start.
      {{"\xEF\xBB\xBFx", "y"}, "\"\xEF\xBB\xBFx\",y\r\n"},
  };
  for (const Case& c : cases) {
    std::string row;
    appendSheetRow(row, c.cells);
    EXPECT_EQ(row, c.row);
  }
}

}  // namespace
}  // namespace korvinex::csv
