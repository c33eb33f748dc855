/*
 * Checks the exact text of single list lines: number padding, cutting, filling and the start of
 * the right half.
 */
#include "common/field_list.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace korvinex
