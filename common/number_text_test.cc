/*
 * Checks the conversions between doubles and their decimal text from both sides. The early tests
 * run fixed tables through number text, display text, parsing and integer items, and pin down the
 * edges: overflow, the 255-character look, rounding carries and leftover characters. The last two
 * compare the faster arithmetic routes with a reference on many generated values: the held digits
 * against decimalOfExpansion, and parsing against std::from_chars. The random generators start
 * from constant seeds, and the tests share no state, so they can run in any order.
 */
#include "common/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace korvinex {
namespace {

struct TextCase {
  double value;
  const char* text;
};

// The decimal exponent after rounding to 12 digits chooses the form. 1234567890123.0 has exponent
// 13 in 0.d x 10^e terms, beyond the 12 that plain decimal allows, so it becomes 1.23456789012E12.
TEST(NumberText, FreeFormat) {
  const TextCase cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {-5, "-5"},
      {2.50, "2.5"},
      {1000, "1000"},
      {3.5, "3.5"},
      {0.25, "0.25"},
      {0.05, "0.05"},
      {-7, "-7"},
      {0.01, "0.01"},
      {0.0099, "9.9E-03"},
      {0.009999999999999, "0.01"},  // the rounded value picks the form
      {0.001, "1E-03"},
      {-0.001, "-1E-03"},
      {1.5e20, "1.5E20"},
      {1234567890123.0, "1.23456789012E12"},
      {123456789012.4, "123456789012"},
      {1e12, "1E12"},
      {999999999999.0, "999999999999"},
      // Rounds half up at the 12th digit, and may carry into 1E12.
      {999999999999.5, "1E12"},
      {12345678901.25, "12345678901.3"},
      {0.1 + 0.2, "0.3"},
      {1.005, "1.005"},
      {-1234.5, "-1234.5"},
      {100, "100"},
      {0.5, "0.5"},
      {1e-5, "1E-05"},
      {-2.5e-7, "-2.5E-07"},
      {1e99, "1E99"},
      // Beyond two exponent digits the exponent is written whole.
      {1e100, "1E100"},
      {1.25e-300, "1.25E-300"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(numberText(c.value), c.text) << c.value;
  }
}

// An infinity is first replaced by the largest finite double of its sign, then cut to 12 digits
// like other values, which gives 1.79769313486E308.
TEST(NumberText, NonFiniteValuesStayPrintable) {
  EXPECT_EQ(numberText(std::numeric_limits<double>::quiet_NaN()), "0");
  EXPECT_EQ(numberText(std::numeric_limits<double>::infinity()), "1.79769313486E308");
  EXPECT_EQ(numberText(-std::numeric_limits<double>::infinity()), "-1.79769313486E308");
}

// The added blanks stand where a plus sign would go: in front of a number that is not negative and
// after an E without a minus. The trailing blank depends on the flag alone.
TEST(NumberText, DisplayForm) {
  struct Case {
    double value;
    bool more;
    const char* text;
  };
  const Case cases[] = {
      {0, false, " 0"},
      {0, true, " 0 "},
      {-5, false, "-5"},
      {-5, true, "-5 "},
      {1.5e20, false, " 1.5E 20"},
      {-1.5e20, true, "-1.5E 20 "},
      {0.001, false, " 1E-03"},
      {12.25, true, " 12.25 "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(displayNumberText(c.value, c.more), c.text) << c.value;
  }
}

TEST(NumberText, Parsing) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"", 0},
      {"12abc", 12},
      {"$12", 0},
      {"1,234", 1},
      {"   42", 42},
      {"-3.5", -3.5},
      {"+7", 7},
      {".5", 0.5},
      {"5.", 5},
      {"1.2.3", 1.2},
      {"-", 0},
      {".", 0},
      {"- 5", 0},
      {"1E3", 1000},
      {"1e-3", 0.001},
      {"2E 2", 200},
      {"2E +2", 200},
      {"2E-02", 0.02},
      {"1E123", 1e12},  // one or two exponent digits, the third stops it
      {"1Ex", 1},
      {"1E", 1},
      {"E5", 0},
      {"0000123", 123},
      {"0.000125", 0.000125},
      {"123456789012345", 123456789012350},  // 14 significant digits, rounded
      {"1.00000000000049", 1.0000000000005},
      {"99999999999999.9", 1e14},
      {"1.005", 1.005},
      {"1E-03", 0.001},
      {"1.5E20", 1.5e20},
  };
  // EXPECT_DOUBLE_EQ tolerates a few units in the last place; exact results are demanded in
  // ParsingIsCorrectlyRounded.
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(parseNumber(c.text), c.value) << c.text;
  }
}

TEST(NumberText, ParsingExtremesStayFinite) {
  // All 400 digits count towards the exponent though only 15 are kept. Rounding carries the nines
  // to a single 1 with exponent 401, past the limit of 310, so the largest double is returned.
  EXPECT_EQ(parseNumber(std::string(400, '9')), DBL_MAX);
  EXPECT_EQ(parseNumber("-" + std::string(400, '9')), -DBL_MAX);
  EXPECT_EQ(parseNumber("0." + std::string(400, '0') + "1"), 0);
  // The exponent of the digits, 20001, is lowered by 99 to 19902, still far over the limit. It is
  // summed before the range check, so a long text cannot wrap round.
  EXPECT_EQ(parseNumber("1" + std::string(20000, '0') + "E-99"), DBL_MAX);
}

TEST(NumberText, ValueOfTextLooksAt255Characters) {
  std::string text(254, ' ');
  EXPECT_EQ(valueOfText(text + "7"), 7);
  // The 7 is character 255 and the 8 is character 256, which is cut off before parsing.
  EXPECT_EQ(valueOfText(text + "78"), 7);
  EXPECT_EQ(valueOfText(text + " 7"), 0);
  EXPECT_EQ(parseNumber(text + "78"), 78);
}

TEST(NumberText, RoundTripsItsOwnText) {
  const double values[] = {0.01,        1.005, 2.675, 123456789012.0, 1.23456789012e-7,
                           -98765.4321, 1e15,  7e-20};
  for (double v : values) {
    std::string text = numberText(v);
    // Texts are compared, not doubles, because the free format keeps 12 digits and may drop some
    // that the value holds. The exponents here have two digits, the most the parser reads.
    EXPECT_EQ(numberText(parseNumber(text)), text) << v;
  }
}

TEST(NumberText, WholeTextIsANumber) {
  for (const char* text :
       {"0", "42", "-5", "+7", "2.50", ".5", "5.", "  12", "1E5", "1e-05", "3E 7", "-1.5E+20"})
    EXPECT_TRUE(isNumberText(text)) << text;
  // The end of the number must equal the length of the text. For "1E" and "1E+" it stays behind
  // the 1, since an exponent without digits is not counted in; for "1E123" it stops before the 3.
  for (const char* text : {"", " ", "-", ".", "1,234", "12abc", "4 ", "$12", "1.2.3", "1E", "1E123",
                           "E5", "- 5", "abc", "1 2", "1Ex", "1E+"})
    EXPECT_FALSE(isNumberText(text)) << text;
}

TEST(NumberText, IntegerItems) {
  struct Case {
    const char* text;
    int32_t value;
  };
  const Case cases[] = {
      {"12.7", 12},
      {"12.9", 12},
      {"-12", -12},
      {"+40000", 40000},
      {"\"5\"", 0},
      {"", 0},
      {"-", 0},
      {"7x", 7},
      {"1000000", 1000000},
      {"2147483647", 2147483647},
      {"2147483648", 2147483647},
      {"-2147483648", INT32_MIN},
      {"-99999999999999999999", INT32_MIN},
      {"99999999999999999999", INT32_MAX},
  };
  // The magnitude is held at 2^31 while digits are read, so twenty nines cannot overflow the
  // 64-bit sum. Negated, that limit is exactly INT32_MIN; positive results are lowered to
  // INT32_MAX.
  for (const auto& c : cases) {
    EXPECT_EQ(parseIntegerItem(c.text), c.value) << c.text;
  }
}

TEST(NumberText, DecimalRounding) {
  DecimalNumber n = decimalOf(1.005);
  ASSERT_EQ(std::string(n.digits, n.count), "1005");
  EXPECT_EQ(n.exponent, 1);
  roundSignificant(n, 3);
  EXPECT_EQ(std::string(n.digits, n.count), "101");
  n = decimalOf(0.96);
  // Keeping no digits, the leading 9 rounds up and carries out of the number: 0.96 becomes 0.1 x
  // 10^1, which is 1. The 4 of 0.4 below rounds down to zero.
  roundSignificant(n, 0);
  EXPECT_EQ(std::string(n.digits, n.count), "1");
  EXPECT_EQ(n.exponent, 1);
  n = decimalOf(0.4);
  roundSignificant(n, 0);
  EXPECT_EQ(n.count, 0);
}

// Joins sign, digits and exponent so that one comparison covers the whole held form. The count
// must bound the digits: the array has no terminator and may still contain digits that were
// rounded away.
std::string heldDigits(const DecimalNumber& n) {
  return (n.negative ? "-0." : "0.") + std::string(n.digits, static_cast<size_t>(n.count)) + "E" +
         std::to_string(n.exponent);
}

// The values whose held form the scaled arithmetic may get wrong: near the
// half way between two 14-digit decimals, at powers of ten and of two, at
// the ends of the range, sums of money amounts, and any bits at all.
std::vector<double> heldFormCases() {
  std::vector<double> values = {0.1 + 0.2,
                                1.005,
                                2.675,
                                1e13,
                                1e14,
                                1e15,
                                99999999999999.5,
                                9.99999999999995,
                                0.5,
                                DBL_MIN,
                                DBL_MAX,
                                DBL_TRUE_MIN,
                                1e-8,
                                1e22,
                                1e29,
                                1e30,
                                4503599627370496.0,
                                7693.35};
  std::mt19937_64 random(22);
  for (int i = 0; i < 20000; ++i) {
    // A 15-digit decimal ending in 5, the doubles either side and at it.
    const double halfway = (static_cast<double>(random() % 90000000000000 + 10000000000000) + 0.5) *
                           std::pow(10.0, static_cast<int>(random() % 40) - 30);
    // The scale runs from 10^-30 to 10^9, so the values fall both inside and outside the reach of
    // the scaled arithmetic. The neighbours land just off the half way, where a wrong rounding
    // would show.
    values.push_back(halfway);
    values.push_back(std::nextafter(halfway, 0.0));
    values.push_back(std::nextafter(halfway, DBL_MAX));
  }
  for (int i = 0; i < 20000; ++i) {
    const double a = static_cast<double>(random() % 1000000) / 100;
    const double b = static_cast<double>(random() % 100000000) / 100;
    values.push_back(a + b);
    values.push_back(a - b);
    values.push_back(a * b);
  }
  for (int i = 0; i < 40000; ++i) {
    const double bits = std::bit_cast<double>(random());
    if (std::isfinite(bits)) values.push_back(bits);
  }
  for (int k = -40; k <= 40; ++k) {
    values.push_back(std::pow(10.0, k));
    values.push_back(std::ldexp(1.0, k * 20));
  }
  return values;
}

TEST(NumberText, HeldFormIsThatOfTheExpansion) {
  for (double v : heldFormCases()) {
    // The scaled arithmetic sees only the magnitude and the sign is set apart from it, so both
    // signs are tried.
    for (double value : {v, -v}) {
      ASSERT_EQ(heldDigits(decimalOf(value)), heldDigits(decimalOfExpansion(value)))
          << std::hexfloat << value;
    }
  }
}

// Texts of up to 14 significant digits read as the correctly rounded double
// of their decimal value, however the conversion gets there.
TEST(NumberText, ParsingIsCorrectlyRounded) {
  std::mt19937_64 random(14);
  for (int i = 0; i < 100000; ++i) {
    // At most 14 digits, so the parser's own rounding drops nothing and from_chars on the same
    // text is a fair reference.
    std::string digits = std::to_string(random() % 100000000000000);
    const size_t point = random() % (digits.size() + 1);
    std::string text = digits.substr(0, point) + "." + digits.substr(point);
    // Exponents from -30 to 29 reach both the single multiplication or division by an exact power
    // of ten and the from_chars fallback, and fit the two digits the parser takes.
    if (random() % 2 == 0) text += "E" + std::to_string(static_cast<int>(random() % 60) - 30);
    double expected = 0;
    std::from_chars(text.data(), text.data() + text.size(), expected);
    ASSERT_EQ(parseNumber(text), expected) << text;
    ASSERT_EQ(parseNumber("-" + text), -expected) << text;
  }
}

}  // namespace
}  // namespace korvinex
