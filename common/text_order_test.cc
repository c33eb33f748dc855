/*
 * Checks text comparison, upper-casing, pattern search and the contains tests. The larger tests
 * run tables of cases through one loop, where a failed row is reported with its input and the
 * remaining rows still run. Error cases go through errorCodeOf, so that the code thrown is
 * compared and not merely the fact of a throw.
 */
#include "common/text_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors.h"
#include "common/testing/test_support.h"

namespace korvinex {
namespace {

using testing::errorCodeOf;

// Reduces a result to -1, 0 or 1, since compareText promises only the sign: 7 gives 1 - 0 = 1, and
// -7 gives 0 - 1 = -1.
int sign(int v) { return (v > 0) - (v < 0); }

TEST(TextOrder, CompareText) {
  struct Case {
    std::string a, b;
    int order;
  };
  const Case cases[] = {
      {"B", "AA", -1},
      {"AB", "AA", 1},
      {"", "", 0},
      {"abc", "ABC", 1},
      {"Z", "AB", -1},
      {"", "A", -1},
      {"SMITH", "SMITH", 0},
      {"\x80", "\x7f", 1},  // bytes compare unsigned
      {std::string("A\0B", 3), std::string("A\0C", 3), -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sign(compareText(c.a, c.b)), c.order) << c.a << " vs " << c.b;
    // The same pair swapped must give the opposite sign; a sort relies on this symmetry.
    EXPECT_EQ(sign(compareText(c.b, c.a)), -c.order) << c.b << " vs " << c.a;
  }
}

TEST(TextOrder, ToUpperChangesOnlyAsciiLetters) {
  EXPECT_EQ(toUpper("Smith, Jr. 3rd"), "SMITH, JR. 3RD");
  // The backquote and the brace are the direct neighbours of a and z in ASCII, so a range check
  // that is off by one at either end shows here.
  EXPECT_EQ(toUpper("\x81\xe1{`z}"), "\x81\xe1{`Z}");
  EXPECT_EQ(toUpper(""), "");
  // Every byte value at every place of an eight-byte block and of the tail:
  // what the block-at-a-time form does is what one character at a time does.
  for (int byte = 0; byte < 256; ++byte) {
    // 19 bytes are two blocks of eight (places 0 to 15) and a tail of three (16 to 18).
    for (size_t at = 0; at < 19; ++at) {
      std::string text(19, 'q');
      text[at] = static_cast<char>(byte);
      std::string expected;
      for (char c : text) expected += toUpper(c);
      EXPECT_EQ(toUpper(text), expected) << byte << " at " << at;
    }
  }
}

TEST(TextOrder, FindPattern) {
  struct Case {
    const char* pattern;
    const char* text;
    int start;
    int position;
  };
  // Positions count from the start of the whole text, not from the search start: "A,B,C" searched
  // from 3 skips the comma at 2 and gives 4.
  const Case cases[] = {
      {",", "A,B,C", 1, 2},
      {",", "A,B,C", 3, 4},
      {",", "A,B,C", 5, 0},
      {",", "A,B,C", 6, 0},
      {"#####", "Springfield IL 62704", 1, 16},
      {"?##", "A12", 1, 1},
      {"!#", "12A3", 1, 3},
      {"#", "No. 5", 1, 5},
      {"#", "No. #", 1, 0},
      {"\\#", "No. #5", 1, 5},
      {"\\?", "Why? ", 1, 4},
      {"\\?", "Why", 1, 0},
      {"\\\\", "a\\b", 1, 2},
      {"a\\", "xa\\", 1, 2},  // a backslash at the end stands for itself
      {"\\", "x\\", 1, 2},
      {"ABCD", "ABC", 1, 0},
      {"", "ABC", 1, 0},
      {"A", "", 1, 0},
      {"abc", "xABCabc", 1, 5},  // case matters
      {"??", "abc", 2, 2},
      {"??", "abc", 3, 0},
      {"!", "1\xc1", 1, 2},  // 0xC1 with bits 5 and 7 cleared is 'A'
      {"!", "1\xfa", 1, 2},  // 0xFA: 'Z'
      {"!", "1\xdb", 1, 0},  // 0xDB: '['
      {"!", "1\x80", 1, 0},  // 0x80: NUL
      {"SMITH", "MR SMITH", 2, 4},
      {"\\!\\#", "!#", 1, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(findPattern(c.pattern, c.text, c.start), c.position)
        << c.pattern << " in " << c.text << " from " << c.start;
  }
}

TEST(TextOrder, FindPatternStartBelowOneIsAnError) {
  // The least int is written as a subtraction because 2147483648 does not fit an int literal.
  for (int start : {0, -1, -2147483647 - 1}) {
    EXPECT_EQ(errorCodeOf([&] { findPattern(",", "A,B", start); }), "MP") << start;
  }
  // Even when the text is empty: the start is checked first.
  EXPECT_THROW(findPattern("", "", 0), RuntimeError);
  // The largest start is simply past the end; arithmetic on it must not overflow into a match.
  EXPECT_EQ(findPattern(",", "A,B", 2147483647), 0);
}

TEST(TextOrder, ContainsTests) {
  const std::vector<std::string> names = {"SMITH", "JONES"};
  EXPECT_TRUE(containsTest(ContainsKind::Any, names, "Mrs. Jones"));
  EXPECT_FALSE(containsTest(ContainsKind::Any, names, "Jonas"));
  EXPECT_FALSE(containsTest(ContainsKind::All, names, "Smith"));
  EXPECT_TRUE(containsTest(ContainsKind::All, names, "jones and smith"));

  // "####" needs four digits in a row, so "Box 123" fails All although SMITH is found, while "Box
  // 1234" satisfies Any without SMITH.
  const std::vector<std::string> smithAndZip = {"SMITH", "####"};
  EXPECT_TRUE(containsTest(ContainsKind::All, smithAndZip, "Ann Smith, Box 1234"));
  EXPECT_FALSE(containsTest(ContainsKind::All, smithAndZip, "Ann Smith, Box 123"));
  EXPECT_TRUE(containsTest(ContainsKind::Any, smithAndZip, "Box 1234"));
}

}  // namespace
}  // namespace korvinex
