/*
 * Checks how a typed item answer gives its qualifier, how many items a report kind allows, and
 * which menu answers count as choices. The first test runs a table through qualifierOf, where the
 * same answer can give different results by kind and item number.
 */
#include "reports/item_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/report_menu.h"

namespace korvinex::korvine6 {
namespace {

TEST(ItemAnswers, QualifierFromTheEndOfTheAnswer) {
  struct Case {
    ReportKind kind;
    std::string answer;  // as typed, then in capitals
    int item;
    char qualifier;
    bool ns;
  };
  const std::vector<Case> cases = {
      {ReportKind::Designed, "4N", 1, 'N', false},
      {ReportKind::Designed, "4J", 2, 'J', false},
      {ReportKind::Designed, "4X", 1, 0, false},
      {ReportKind::Designed, "4", 1, 0, false},
      {ReportKind::Designed, "4NS", 1, 'N', true},
      {ReportKind::Designed, "4S", 2, 0, false},  // same line: labels only
      {ReportKind::Labels, "2S", 2, 'S', false},
      {ReportKind::Labels, "2S", 1, 0, false},    // the first label line has no prior one
      {ReportKind::Labels, "3NS", 2, 'N', true},  // NS comes before S
  };
  for (const Case& c : cases) {
    ReportDesign design;
    design.kind = c.kind;
    // Cleared for this case, since qualifierOf reports NS through a reference: "4NS" must turn it
    // on, and the other qualifiers must leave it off.
    bool ns = false;
    EXPECT_EQ(qualifierOf(c.answer, design, c.item, ns), c.qualifier) << c.answer;
    EXPECT_EQ(ns, c.ns) << c.answer;
  }
}

TEST(ItemAnswers, MaximumByKind) {
  ReportSession session;
  // Seven fields are more than the other limits here, so the results 3 and 5 come from the kind
  // and the paper, not from the field count.
  session.fieldCount = 7;
  ReportDesign design;
  design.kind = ReportKind::QuickScreen;
  EXPECT_EQ(itemMaximum(session, design), 3);
  design.kind = ReportKind::QuickPrinter;
  design.columnsByPaper = 5;
  EXPECT_EQ(itemMaximum(session, design), 5);
  design.kind = ReportKind::Designed;
  EXPECT_EQ(itemMaximum(session, design), 7);
  session.fieldCount = 2;
  design.kind = ReportKind::QuickPrinter;
  EXPECT_EQ(itemMaximum(session, design), 2);  // never more than the fields
}

TEST(ReportMenuChoices, OnlyTheChoicesInCapitals) {
  for (const char* choice : {"S", "P", "L", "LFP", "LFS", "DS", "DP", "R", "TBF"})
    EXPECT_EQ(menuChoice(choice), choice);
  // An answer that is not a choice gives an empty text: the match is exact, so lower case, a blank
  // at the end or a mere beginning such as "TB" does not pass.
  for (const char* other : {"", "MON", "D", "ds", "S ", "TB", "RETURN"})
    EXPECT_EQ(menuChoice(other), "") << other;
}

}  // namespace
}  // namespace korvinex::korvine6
