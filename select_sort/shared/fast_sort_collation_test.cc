/*
 * Checks the collation table, the text comparison, the packed comparison and the integer key of
 * reals. The plain text comparison is tested against a table of cases first and then serves as the
 * reference for the packed route on random texts.
 */
#include "select_sort/shared/fast_sort_collation.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace korvinex {
namespace {

TEST(Collation, MapsDigitsLettersAndEverythingElse) {
  EXPECT_EQ(collationValue('0'), 1);
  EXPECT_EQ(collationValue('9'), 10);
  EXPECT_EQ(collationValue('A'), 11);
  EXPECT_EQ(collationValue('a'), 11);
  EXPECT_EQ(collationValue('z'), 36);
  for (int c : {32, 35, 45, 44, 0, 13, 127, 128, 200, 255}) {
    EXPECT_EQ(collationValue(static_cast<unsigned char>(c)), 0) << c;
  }
}

TEST(Collation, ComparesValueByValueThenLength) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  const Case cases[] = {
      {"a", "A", 0},
      {"#", " ", 0},
      {"O-NEIL", "O NEIL", 0},
      {"SMITH#1001", "SMITH 1001", 0},
      {"AB", "ABC", -1},
      {"B", "AB", 1},
      {"9", "A", -1},
      {"#", "0", -1},
      {"", "", 0},
      {"ab1", "AB2", -1},
      {"\xe9", "#", 0},
  };
  for (const Case& c : cases) {
    const int got = compareCollated(c.a, c.b);
    EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " vs " << c.b;
    if (c.sign < 0) {
      // The prefixes may tie although the texts differ, as "AB" and "AB#" do, so the prefix of the
      // lesser text is required only not to be greater.
      EXPECT_LE(collatedPrefix(c.a), collatedPrefix(c.b)) << c.a;
    }
  }
}

// The packed form and the comparison after it order every pair of texts as
// compareCollated does: texts around 20 characters long, alike in their
// first values, of punctuation (value 0) and letters in either case.
TEST(Collation, PackedFormThenTheRestIsTheCollatedOrder) {
  // The fixed seed gives the same pairs on each run, so a failure can be repeated.
  std::mt19937 random(5);
  const std::string alphabet = "aA#- 0Z";
  auto text = [&] {
    // Lengths run from 18 to 23, on both sides of the 20 packed characters.
    std::string t(18 + random() % 6, 'A');
    for (char& c : t) {
      if (random() % 4 == 0) c = alphabet[random() % alphabet.size()];
    }
    return t;
  };
  for (int round = 0; round < 20000; ++round) {
    const std::string a = text();
    // In every third round b is a with 0 to 2 characters cut off its end, which brings up equal
    // texts and pure prefixes that two random texts would seldom give.
    const std::string b = round % 3 ? text() : a.substr(0, a.size() - random() % 3);
    const int expected = compareCollated(a, b);
    const PackedCollation pa = packCollation(a);
    const PackedCollation pb = packCollation(b);
    const int got = pa != pb ? (pa < pb ? -1 : 1) : compareCollatedAfterPacked(a, b);
    ASSERT_EQ((got > 0) - (got < 0), (expected > 0) - (expected < 0)) << a << " vs " << b;
  }
}

TEST(RealOrder, SignExponentAndTwelveDigits) {
  // The keys are -400500000000000 and -399500000000000: the larger magnitude comes first among
  // negatives.
  EXPECT_LT(realOrderKey(-5), realOrderKey(-0.5));
  EXPECT_LT(realOrderKey(-0.5), realOrderKey(0));
  EXPECT_LT(realOrderKey(0), realOrderKey(1E-30));
  // The exponent outranks the digits: 9.5 has the larger mantissa, but its key begins with 400 and
  // that of 10 with 401.
  EXPECT_LT(realOrderKey(9.5), realOrderKey(10));
  EXPECT_LT(realOrderKey(250.000000011), realOrderKey(250.000000012));
  // The 13th and 14th digits do not count.
  EXPECT_EQ(realOrderKey(1.2345678901234), realOrderKey(1.2345678901299));
  EXPECT_LT(realOrderKey(1.23456789012), realOrderKey(1.23456789013));
}

}  // namespace
}  // namespace korvinex
