/*
 * Checks the key parts on small tables of inputs, and the two counters over more than a full
 * round. The expected values pin the exact key text and the points where the counters wrap. The
 * last test ties skip() to next(), which block-wise numbering depends on: both must leave a
 * counter in the same state.
 */
#include "select_sort/korvine1/key_forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvinex::korvine1 {
namespace {

struct Case {
  std::string in, out;
};

TEST(KeyForms, DatesBecomeYearMonthDay) {
  struct DateCase {
    std::string in;
    bool dayFirst;
    bool converted;
    std::string out;
  };
  const std::vector<DateCase> cases = {
      {"12/25/89", false, true, "891225"},   {"25/12/89", true, true, "891225"},
      {"12-25-1989", false, true, "891225"},  // separators and the middle are not looked at
      {"1/5/89", false, false, "1/5/89"},     // too short: left as it was
      {"01/05/8", false, false, "01/05/8"},  {"", true, false, ""},
  };
  for (const DateCase& c : cases) {
    // Starting from the input shows that a refused date leaves the result untouched, since the
    // expected text is then the input itself.
    std::string result = c.in;
    EXPECT_EQ(datePart(c.in, c.dayFirst, result), c.converted) << c.in;
    EXPECT_EQ(result, c.out) << c.in;
  }
}

TEST(KeyForms, KeyFormLetters) {
  EXPECT_EQ(keyFormOf("L"), KeyForm::LastName);
  EXPECT_EQ(keyFormOf("z"), KeyForm::Zip);
  EXPECT_EQ(keyFormOf("D"), KeyForm::MonthFirstDate);
  EXPECT_EQ(keyFormOf("E"), KeyForm::DayFirstDate);
  EXPECT_EQ(keyFormOf("2"), KeyForm::None);
  EXPECT_EQ(keyFormOf(""), KeyForm::None);
}

TEST(KeyForms, TieCodesNeverHoldAZero) {
  TieCode tie;
  std::vector<int> codes;
  // One call more than the 81 codes, so that the last one shows the wrap from 99 to 11.
  for (int i = 0; i < 82; ++i) codes.push_back(tie.next());
  EXPECT_EQ(codes[0], 11);
  EXPECT_EQ(codes[8], 19);
  EXPECT_EQ(codes[9], 21);
  EXPECT_EQ(codes[80], 99);
  EXPECT_EQ(codes[81], 11);  // and round again
  for (int code : codes) {
    EXPECT_NE(code % 10, 0);
    EXPECT_GE(code, 11);
  }
}

TEST(KeyForms, NumericKeyCarriesTheTieCode) {
  struct NumericCase {
    std::string field;
    int code;
    std::string key;
  };
  // The zeros put in depend on the digits before the point: 7 for "250", 8 for "12.5", 9 for "0".
  const std::vector<NumericCase> cases = {
      {"250", 11, "250.000000011"},
      {"250", 37, "250.000000037"},
      {"12.5", 11, "12.5000000011"},         // 2 integer digits: the code is digits 11 and 12
      {"12345678901", 11, "12345678901"},    // 11 digits before the point: no fraction
      {"123456.78901", 11, "123456.78901"},  // 12 characters: none either
      {"0", 11, "1.1E-10"},
  };
  for (const NumericCase& c : cases) EXPECT_EQ(numericKeyText(c.field, c.code), c.key) << c.field;
}

TEST(KeyForms, SequenceCounterRepeatsEvery8999Records) {
  SequenceCounter up(SequenceCounter::Order::Ascending);
  EXPECT_EQ(up.next(), 1001);
  // Makes calls 2 to 8997, so the next one is call 8998 and gives 1000 + 8998 = 9998.
  for (int i = 2; i < 8998; ++i) up.next();
  EXPECT_EQ(up.next(), 9998);  // record 8998
  EXPECT_EQ(up.next(), 1000);  // record 8999
  EXPECT_EQ(up.next(), 1001);

  SequenceCounter down(SequenceCounter::Order::Descending);
  EXPECT_EQ(down.next(), 9998);
  for (int i = 2; i < 8998; ++i) down.next();
  EXPECT_EQ(down.next(), 1001);  // record 8998
  EXPECT_EQ(down.next(), 9999);  // record 8999
  EXPECT_EQ(down.next(), 9998);

  SequenceCounter none(SequenceCounter::Order::None);
  EXPECT_EQ(none.next(), 0);
}

// Passing over the records of a block gives the codes and values the
// records one by one would: from the start and from anywhere in the round.
TEST(KeyForms, SkippingIsCountingOneByOne) {
  // The starts and counts lie on and around the ends of both rounds, 81 and 8999. A start of 0
  // leaves the tie code at its initial 10, and 81 leaves it at 99, the last code before the wrap.
  for (int32_t first : {0, 1, 80, 81, 9000}) {
    for (int32_t count : {0, 1, 8, 9, 80, 81, 82, 8998, 8999, 9000, 100000}) {
      TieCode tie;
      TieCode tieOneByOne;
      for (const auto order : {SequenceCounter::Order::None, SequenceCounter::Order::Ascending,
                               SequenceCounter::Order::Descending}) {
        SequenceCounter sequence(order);
        SequenceCounter oneByOne(order);
        // Skipping to the start already uses skip() on a new counter; the second skip then begins
        // in the middle of a round.
        sequence.skip(first);
        for (int32_t k = 0; k < first; ++k) oneByOne.next();
        sequence.skip(count);
        for (int32_t k = 0; k < count; ++k) oneByOne.next();
        // The state is private, so the value that follows is compared in its place.
        ASSERT_EQ(sequence.next(), oneByOne.next()) << first << " " << count;
      }
      // The tie codes have no order, so they are checked once per pair, outside the loop over the
      // orders.
      tie.skip(first);
      for (int32_t k = 0; k < first; ++k) tieOneByOne.next();
      tie.skip(count);
      for (int32_t k = 0; k < count; ++k) tieOneByOne.next();
      ASSERT_EQ(tie.next(), tieOneByOne.next()) << first << " " << count;
    }
  }
}

}  // namespace
}  // namespace korvinex::korvine1
