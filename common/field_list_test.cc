#include "common/field_list.h"

#include <gtest/gtest.h>

#include "common/charset.h"
#include "common/testing/test_support.h"

namespace korvinex {
namespace {

TEST(FieldListLine, NumbersEntriesAndCutsToTheListWidth) {
  FieldTable fields = {"SMITH", std::string(40, 'x')};
  EXPECT_EQ(fieldListLine(fields, 1), " 1)SMITH" + std::string(29, ' '));
  EXPECT_EQ(fieldListLine(fields, 2), " 2)" + std::string(34, 'x'));
}

// With 25 fields, row 5 is the last with a right half (5 + 20 = 25), so row 6 stays 37 characters
// long while row 1 has 41 + 37 = 78.
TEST(FieldListLine, FieldsAbove20StandInTheRightColumn) {
  FieldTable fields(25);
  for (int i = 0; i < 25; ++i) fields[i] = "F" + std::to_string(i + 1);
  std::string line1 = fieldListLine(fields, 1);
  ASSERT_EQ(line1.size(), 41u + 37u);
  EXPECT_EQ(line1.substr(41), "21)F21" + std::string(31, ' '));
  EXPECT_EQ(fieldListLine(fields, 5).substr(41, 6), "25)F25");
  EXPECT_EQ(fieldListLine(fields, 6).size(), 37u);  // 26 does not exist
  EXPECT_EQ(fieldListLine(fields, 20).substr(0, 6), "20)F20");
}

TEST(FieldListLine, InUtf8TheColumnsCountCells) {
  testing::CharsetInUse utf8(Charset::Utf8);
  FieldTable fields(21, "");
  // José, a blank and 18 wide characters: 41 cells, cut to 34 where the 15th
  // wide character would stand across the list's edge.
  fields[0] = "Jos\xC3\xA9 ";
  for (int i = 0; i < 18; ++i) fields[0] += "\xE4\xB8\xAD";
  fields[20] = "M\xC3\xBCller";
  const std::string line = fieldListLine(fields, 1);
  const size_t right = line.find("21)");
  ASSERT_NE(right, std::string::npos);
  EXPECT_EQ(displayWidth(line.substr(0, right)), 41u);
  EXPECT_EQ(line.substr(0, right).find(" 1)Jos\xC3\xA9 \xE4\xB8\xAD"), 0u);
  // The blank where the 15th would stand, the four up to cell 41.
  EXPECT_EQ(line.substr(right - 5), "     21)M\xC3\xBCller" + std::string(28, ' '));
  EXPECT_EQ(displayWidth(line), 41u + 37u);
}

}  // namespace
}  // namespace korvinex
