#include "qvlayout/label_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/charset.h"

namespace korvinex::qvlayout {
namespace {

// The sheet of the labels file's lines, one string a sheet line.
std::vector<std::string> sheetOf(const SheetLayout& layout, const std::vector<std::string>& lines) {
  std::vector<std::string> sheet;
  LabelSheet labels(layout, [&sheet](std::string_view line) { sheet.emplace_back(line); });
  for (const std::string& line : lines) labels.add(line);
  labels.finish();
  return sheet;
}

TEST(LabelSheet, LaysLabelsOutAcrossInRows) {
  const std::vector<std::string> fiveLabels = {"ADAMS", "BOSTON", "",       "BAKER", "DENVER",
                                               "",      "CLARK",  "AUSTIN", "",      "DAVIS",
                                               "OMAHA", "",       "EVANS",  "TULSA", ""};
  struct Case {
    int across;
    std::vector<std::string> sheet;
  } cases[] = {
      {2,
       {"ADAMS   BAKER", "BOSTON  DENVER", "", "CLARK   DAVIS", "AUSTIN  OMAHA", "", "EVANS",
        "TULSA", ""}},
      // A last row of fewer labels than ACROSS: its other columns stay empty.
      {3,
       {"ADAMS   BAKER   CLARK", "BOSTON  DENVER  AUSTIN", "", "DAVIS   EVANS", "OMAHA   TULSA",
        ""}},
      {4,
       {"ADAMS   BAKER   CLARK   DAVIS", "BOSTON  DENVER  AUSTIN  OMAHA", "", "EVANS", "TULSA",
        ""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sheetOf({c.across, 8, 3}, fiveLabels), c.sheet) << c.across << " across";
  }
}

TEST(LabelSheet, CutsToTheWidthAndDropsBlanksAtTheEnd) {
  setCharset(Charset::Utf8);
  // A line longer than the column is cut, in the last column too; a label
  // with an empty line under a full one leaves no blanks at the line's end;
  // the width counts characters, not bytes.
  EXPECT_EQ(sheetOf({2, 6, 2}, {"MÜLLER-LÜDENSCHEID", "", "ABCDEFGHIJ", "X  "}),
            (std::vector<std::string>{"MÜLLERABCDEF", "      X"}));
  // Without a label the sheet is empty.
  EXPECT_TRUE(sheetOf({3, 6, 2}, {}).empty());
}

}  // namespace
}  // namespace korvinex::qvlayout
