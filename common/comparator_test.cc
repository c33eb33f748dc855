/*
 * Checks comparatorOf, which turns a code string into a Comparator, together with the two
 * functions that take its result: isOneValueComparator and holds.
 */
#include "common/comparator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <compare>

namespace korvinex {
namespace {

// Each one-value comparator against a field below, equal to and above the
// value, and against a number that has no order (it passes none).
TEST(Comparator, HoldsForTheOrdersItNames) {
  struct Case {
    const char* code;
    // What holds must return for a negative, a zero and a positive order.
    bool below, equal, above;
  };
  const Case cases[] = {
      {"EQ", false, true, false}, {"GT", false, false, true}, {"GE", false, true, true},
      {"LT", true, false, false}, {"LE", true, true, false},
  };
  for (const Case& c : cases) {
    const Comparator comparator = comparatorOf(c.code);
    EXPECT_TRUE(isOneValueComparator(comparator)) << c.code;
    EXPECT_EQ(holds(comparator, -1), c.below) << c.code;
    EXPECT_EQ(holds(comparator, 0), c.equal) << c.code;
    // 7 rather than 1: the sign of the order counts, not its size.
    EXPECT_EQ(holds(comparator, 7), c.above) << c.code;
    // NaN <=> 1.0 is unordered, so LE cannot be worked out as "not greater".
    EXPECT_FALSE(holds(comparator, std::nan("") <=> 1.0)) << c.code;
  }
}

TEST(Comparator, OtherCodesHoldForNoOrder) {
  // "eq" and "EQX" pin an exact match: case counts, and a known code with a tail is unknown.
  for (const char* code : {"BT", "CTALL", "CTANY", "LS", "RR", "eq", "", "EQX"}) {
    const Comparator comparator = comparatorOf(code);
    EXPECT_FALSE(isOneValueComparator(comparator)) << code;
    EXPECT_FALSE(holds(comparator, 0)) << code;
  }
  EXPECT_EQ(comparatorOf("eq"), Comparator::None);
  // These codes keep values of their own although holds refuses them; only unknown codes become
  // None.
  EXPECT_EQ(comparatorOf("CTALL"), Comparator::CTALL);
  EXPECT_EQ(comparatorOf("CTANY"), Comparator::CTANY);
  EXPECT_EQ(comparatorOf("LS"), Comparator::LS);
  EXPECT_EQ(comparatorOf("RR"), Comparator::RR);
  EXPECT_EQ(comparatorOf("BT"), Comparator::BT);
  EXPECT_EQ(comparatorOf("BE"), Comparator::None);
}

}  // namespace
}  // namespace korvinex
