#include "reports/line_listing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvinex::korvine6 {
namespace {

ReportItem item(int field, char qualifier = 0, int32_t width = 0) {
  ReportItem i;
  i.field = field;
  i.qualifier = qualifier;
  i.width = width;
  return i;
}

TEST(ListingLines, ColumnsOfEachKind) {
  const Record record = {"SMITH", "BOSTON", "7", "1234.5"};
  struct Case {
    ReportKind kind;
    std::vector<ReportItem> items;
    std::vector<int> places;
    bool recordNumbers;
    bool wide;
    std::string line;
  };
  const std::vector<Case> cases = {
      // Quick listings: text in 23 columns, numbers in 23 with 2 places.
      {ReportKind::QuickScreen,
       {item(1), item(4, 'J')},
       {9, 9, 9, 9},
       false,
       false,
       "SMITH                   " + std::string(16, ' ') + "1234.50"},
      // Wide columns of 30, after the record number.
      {ReportKind::QuickPrinter,
       {item(2), item(4, 'N')},
       {9, 9, 9, 9},
       true,
       true,
       "   12 BOSTON" + std::string(25, ' ') + std::string(23, ' ') + "1234.50"},
      // Designed: a text of width 3 cut, a number of 0 places in 12, one of
      // 3 places in 13.
      {ReportKind::Designed,
       {item(1, 0, 3), item(3, 'J', 12), item(4, 'N', 12)},
       {9, 9, 0, 3},
       false,
       false,
       "SMI            7      1234.500"},
  };
  for (const Case& c : cases) {
    ReportSession session;
    ReportDesign design;
    design.kind = c.kind;
    design.items = c.items;
    design.places = c.places;
    design.recordNumbers = c.recordNumbers ? 'Y' : 'N';
    ReportRun run(session, design);
    run.wideColumns = c.wide;
    run.recordNumber = 12;
    EXPECT_EQ(listingLine(run, record), c.line);
  }
}

}  // namespace
}  // namespace korvinex::korvine6
