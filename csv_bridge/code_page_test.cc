/*
 * Tests the conversion in both directions: a round trip over the byte values, a known text with
 * its exact UTF-8, and inputs that must be refused. The round trip alone would not notice a wrong
 * table used consistently both ways, which is why the known text is there.
 */
#include "csv_bridge/code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace korvinex::csv {
namespace {

TEST(CodePage, EveryByteGoesToUtf8AndBack) {
  std::string all;
  // Starts at 1, so NUL is not part of the round trip.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  std::string utf8;
  cp437ToUtf8(all, utf8);
  std::string back;
  char32_t character = 0;
  ASSERT_EQ(utf8ToCp437(utf8, back, character), CodePageFault::None);
  EXPECT_EQ(back, all);
}

TEST(CodePage, KnownCharactersBothWays) {
  std::string utf8;
  // The digit 5 is written \x35 because a hex escape takes in all hex digits that follow: "\x9C5"
  // would be a single escape. The expected text splits its literal for the same reason.
  cp437ToUtf8("M\x81ller \x9C\x35 \xC9\xCD\xBB\tx", utf8);
  EXPECT_EQ(utf8,
            "M\xC3\xBCller \xC2\xA3"
            "5 \xE2\x95\x94\xE2\x95\x90\xE2\x95\x97\tx");
}

TEST(CodePage, CharactersWithoutAByteAndBrokenUtf8AreFaults) {
  struct Case {
    std::string utf8;
    CodePageFault fault;
    char32_t character;
  };
  const Case cases[] = {
      {"caf\xC3\xA9", CodePageFault::None, 0},
      {"\xE2\x82\xAC", CodePageFault::NoByte, 0x20AC},  // the euro sign
      {"\xE2\x98\xBA", CodePageFault::NoByte, 0x263A},  // shown for byte 1, yet no text byte
      {"\xF0\x9F\x98\x80", CodePageFault::NoByte, 0x1F600},
      {"\xC3", CodePageFault::NotUtf8, 0},          // cut short
      {"\xE9t\xE9", CodePageFault::NotUtf8, 0},     // Latin-1, not UTF-8
      {"\xC0\xAF", CodePageFault::NotUtf8, 0},      // overlong
      {"\xED\xA0\x80", CodePageFault::NotUtf8, 0},  // a surrogate
  };
  for (const Case& c : cases) {
    std::string out;
    char32_t character = 0;
    EXPECT_EQ(utf8ToCp437(c.utf8, out, character), c.fault) << c.utf8;
    // The character is defined only for NoByte, so the zeros in the other rows are not compared.
    if (c.fault == CodePageFault::NoByte) {
      EXPECT_EQ(character, c.character) << c.utf8;
    }
  }
}

}  // namespace
}  // namespace korvinex::csv
