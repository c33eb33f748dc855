/*
 * Checks how a text divides into characters and cells in utf-8 and in cp437, and that cutting,
 * padding, wrapping, typed keys and pattern search keep to that division. Tables of fixed bytes
 * hold the edge cases; the random test then compares the formatter and the wrap with the
 * boundaries that characterStarts finds through characterAt. The character set in use is shared by
 * the whole program, so the tests of characters put a CharsetInUse in scope before the calls that
 * depend on it.
 */
#include "common/charset.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/format.h"
#include "common/testing/test_support.h"
#include "common/text_order.h"
#include "common/word_wrap.h"

namespace korvinex {
namespace {

using testing::CharsetInUse;

// Sets an environment variable (or unsets it) until the object goes.
class EnvironmentVariable {
 public:
  // The old value is copied into a string before the change, because the pointer from getenv may
  // no longer hold after setenv or unsetenv. A null VALUE unsets the variable.
  EnvironmentVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) previous_ = old;
    if (value == nullptr)
      unsetenv(name);
    else
      setenv(name, value, 1);
  }
  // Two objects for the same name must go in the reverse order of their making, as scopes do: in
  // the setting test utf8Locale puts back "C", then locale puts back what the program started
  // with.
  ~EnvironmentVariable() {
    if (previous_)
      setenv(name_, previous_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Not copied: the caller's string must outlive the object, as the literals used here do.
  const char* name_;
  // Empty when the variable was not set, so that the destructor unsets it instead of leaving an
  // empty value.
  std::optional<std::string> previous_;
};

// Only asks: newlocale gives a zero handle when the system lacks the locale, and a handle it does
// give is freed at once, without the program's own locale changing.
bool localeExists(const char* name) {
  locale_t l = newlocale(LC_CTYPE_MASK, name, static_cast<locale_t>(0));
  if (l == static_cast<locale_t>(0)) return false;
  freelocale(l);
  return true;
}

TEST(CharsetSetting, TheVariableDecidesElseTheLocale) {
  // LC_ALL overrides LC_CTYPE and LANG, so the cases that fall back to the locale give the same
  // answer whatever the machine's settings are.
  EnvironmentVariable locale("LC_ALL", "C");
  struct Case {
    const char* setting;
    Charset chosen;
  };
  const Case cases[] = {
      {"utf-8", Charset::Utf8},  {"UTF-8", Charset::Utf8},
      {"utf8", Charset::Utf8},   {"cp437", Charset::Cp437},
      {"CP437", Charset::Cp437}, {"latin1", Charset::Cp437},  // unknown: the C locale's choice
      {nullptr, Charset::Cp437},
  };
  for (const Case& c : cases) {
    EnvironmentVariable setting("KORVINEX_CHARSET", c.setting);
    EXPECT_EQ(charsetFromEnvironment(), c.chosen) << (c.setting ? c.setting : "unset");
  }
  if (!localeExists("C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale here";
  EnvironmentVariable utf8Locale("LC_ALL", "C.UTF-8");
  // Unset explicitly, since the tests may be started with the variable set and the locale would
  // then not be asked.
  EnvironmentVariable unset("KORVINEX_CHARSET", nullptr);
  EXPECT_EQ(charsetFromEnvironment(), Charset::Utf8);
  EnvironmentVariable dos("KORVINEX_CHARSET", "cp437");
  EXPECT_EQ(charsetFromEnvironment(), Charset::Cp437);
}

TEST(Characters, WhatACharacterIsInUtf8) {
  CharsetInUse utf8(Charset::Utf8);
  struct Case {
    std::string text;
    char32_t glyph;
    int length, width;
  };
  // Only the character at byte 0 is checked. For "\xE0\x80\xAF" a length of 1 means that a bad
  // sequence is given up one byte at a time, not skipped whole. Literals such as "\xC3" "A" are
  // split because a hex escape takes in all hex digits after it, and A is one.
  const Case cases[] = {
      {"A", U'A', 1, 1},
      {"\xC3\xA9", U'é', 2, 1},
      {"\xE4\xB8\xAD", U'中', 3, 2},
      {"\xEA\xB0\x80", U'가', 3, 2},
      {"\xF0\x9F\x98\x80", U'\U0001F600', 4, 2},
      {"\xCC\x81", U'\u0301', 2, 0},  // a combining acute
      {"\xE2\x80\x8B", U'\u200B', 3, 0},
      // Bytes that are no UTF-8 character: one character each, the PC glyph.
      {"\x82", U'é', 1, 1},
      {"\xDB\xDB", U'█', 1, 1},
      {"\xC3", U'├', 1, 1},  // cut short by the end
      {"\xC3"
       "A",
       U'├', 1, 1},                      // cut short by a character
      {"\xC0\xAF", U'└', 1, 1},          // overlong
      {"\xE0\x80\xAF", U'α', 1, 1},      // overlong
      {"\xED\xA0\x80", U'φ', 1, 1},      // a surrogate
      {"\xF4\x90\x80\x80", U'⌠', 1, 1},  // past U+10FFFF
      {"\xBF", U'┐', 1, 1},              // a continuation byte alone
  };
  for (const Case& c : cases) {
    const TextCharacter got = characterAt(c.text, 0);
    EXPECT_EQ(got.glyph, c.glyph) << c.text;
    EXPECT_EQ(got.length, c.length) << c.text;
    EXPECT_EQ(got.width, c.width) << c.text;
  }
}

TEST(Characters, EveryByteIsOneCharacterInCp437) {
  CharsetInUse dos(Charset::Cp437);
  // Three letters and the two bytes of the accented one make 5 cells; in utf-8 the same text takes
  // 4.
  EXPECT_EQ(displayWidth("Jos\xC3\xA9"), 5u);
  const TextCharacter c = characterAt("\xC3\xA9", 0);
  EXPECT_EQ(c.glyph, U'├');
  EXPECT_EQ(c.length, 1);
  EXPECT_EQ(fittingLength("\xE4\xB8\xAD", 2), 2u);  // bytes, as the PC cuts them
  EXPECT_EQ(firstCharacter("\xC3\xA9"), "\xC3");
}

TEST(Characters, FittedWholeCharactersToTheWidth) {
  CharsetInUse utf8(Charset::Utf8);
  struct Case {
    std::string text;
    size_t width;
    std::string out;
  };
  const Case cases[] = {
      {"Jos\xC3\xA9 M\xC3\xBCller", 4, "Jos\xC3\xA9"},
      {"Jos\xC3\xA9", 3, "Jos"},
      {"Jos\xC3\xA9", 6, "Jos\xC3\xA9  "},
      {"\xE4\xB8\xAD\xE6\x96\x87", 3, "\xE4\xB8\xAD "},  // no half of the second
      {"\xE4\xB8\xAD\xE6\x96\x87", 4, "\xE4\xB8\xAD\xE6\x96\x87"},
      {"\xE4\xB8\xAD", 1, " "},
      {"e\xCC\x81x", 1, "e\xCC\x81"},  // the mark stays with its letter
      {"\x82"
       "bc",
       2,
       "\x82"
       "b"},
      {"", 3, "   "},
      {"abc", 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(fittedText(c.text, c.width), c.out) << c.text;
  EXPECT_EQ(firstCharacter("e\xCC\x81x"), "e\xCC\x81");
  EXPECT_EQ(formatValues("!", {std::string("\xC3\x89mile")}, FormatTarget::File), "\xC3\x89");
  // The slash field is 6 cells wide, both slashes counted, and the text takes 5 cells in 7 bytes.
  // One blank therefore comes before the bar; padding by bytes would add none.
  EXPECT_EQ(formatValues("/..../|", {std::string("\xC3\x85sa \xC3\x96")}, FormatTarget::File),
            "\xC3\x85sa \xC3\x96 |");
}

// Random texts of ASCII, accented and wide characters, combining marks and
// bytes that are no UTF-8 (stray bytes, sequences cut short).
std::string randomText(std::mt19937& random) {
  // Neighbouring pieces can join into one character: "\xC3" followed by "\xBF" is the well-formed
  // U+00FF. Boundaries must therefore be found in the finished text, not taken from the pieces.
  static const std::vector<std::string> pieces = {"a",
                                                  "Z",
                                                  " ",
                                                  "-",
                                                  "/",
                                                  "7",
                                                  "\xC3\xA9",
                                                  "\xC3\x96",
                                                  "\xE4\xB8\xAD",
                                                  "\xEA\xB0\x80",
                                                  "\xF0\x9F\x98\x80",
                                                  "\xCC\x81",
                                                  "\x82",
                                                  "\xDB",
                                                  "\xC3",
                                                  "\xE4\xB8",
                                                  "\xBF",
                                                  "\xF0\x9F"};
  std::uniform_int_distribution<size_t> count(0, 14), pick(0, pieces.size() - 1);
  std::string text;
  for (size_t n = count(random); n > 0; --n) text += pieces[pick(random)];
  return text;
}

// The byte offsets where the characters of TEXT begin, and its end.
std::vector<size_t> characterStarts(std::string_view text) {
  // Depends on the character set in use, so call it under the set being tested. The end counts as
  // a boundary because a cut may keep the whole text; an empty text gives the single offset 0.
  std::vector<size_t> starts;
  for (size_t at = 0; at < text.size(); at += characterAt(text, at).length) starts.push_back(at);
  starts.push_back(text.size());
  return starts;
}

bool isStart(const std::vector<size_t>& starts, size_t at) {
  return std::find(starts.begin(), starts.end(), at) != starts.end();
}

TEST(Characters, EveryCutAndPadYieldsWholeCharactersAndTheWidthAsked) {
  // The fixed seed lets a failure be repeated with the same standard library. The generator runs
  // on from one set to the next, so cp437 is not given the utf-8 texts again.
  std::mt19937 random(19);
  for (Charset set : {Charset::Utf8, Charset::Cp437}) {
    CharsetInUse inUse(set);
    for (int round = 0; round < 3000; ++round) {
      const std::string text = randomText(random);
      const std::vector<size_t> starts = characterStarts(text);
      for (size_t width = 0; width <= 12; ++width) {
        SCOPED_TRACE(::testing::Message()
                     << "text " << ::testing::PrintToString(text) << " width " << width);
        // The slash field: a front of whole characters, blanks, the width.
        const std::string field = "/" + std::string(width > 2 ? width - 2 : 0, '.') + "/";
        // A slash field is at least its two slashes wide, so widths 0 and 1 cannot be written as
        // one; width 5 is "/.../".
        if (width >= 2) {
          const std::string out = formatValues(field, {text}, FormatTarget::File);
          const size_t kept = fittingLength(text, width);
          ASSERT_TRUE(isStart(starts, kept));
          ASSERT_EQ(out.substr(0, kept), text.substr(0, kept));
          ASSERT_EQ(out.find_first_not_of(' ', kept), std::string::npos);
          ASSERT_EQ(displayWidth(out), width);
          // Nothing more would have fitted.
          if (kept < text.size()) {
            // The next character must overflow the width. A zero-width mark adds nothing and would
            // fail here, so this also proves that marks stay with the character before them.
            ASSERT_GT(displayWidth(text.substr(0, kept)) + characterAt(text, kept).width, width);
          }
        }
        // The wrap: pieces of whole characters within the room, all of it.
        const int room = static_cast<int>(width) + 1;
        // The room runs from 1 to 13, never 0. Since the pieces come in order, joined.size() is
        // the offset in the text where the next one begins.
        std::string joined;
        for (std::string_view piece : wrapValue(text, room)) {
          ASSERT_TRUE(isStart(starts, joined.size() + piece.size()));
          // In a room of 1 a two-cell character cannot fit, yet the wrap has to move on; a piece
          // may be too wide only when it is a single character with its marks.
          ASSERT_TRUE(displayWidth(piece) <= static_cast<size_t>(room) ||
                      piece == firstCharacter(piece));
          joined += piece;
        }
        ASSERT_EQ(joined, text);
      }
      // "!": the first character whole.
      const std::string first = formatValues("!", {text}, FormatTarget::File);
      if (text.empty()) {
        ASSERT_EQ(first, " ");
      } else {
        ASSERT_EQ(text.substr(0, first.size()), first);
        ASSERT_TRUE(isStart(starts, first.size()));
      }
    }
  }
}

TEST(Characters, TypedCharacterKeysStoreTheirUtf8) {
  std::string typed;
  appendKeyBytes(typed, 'J');
  appendKeyBytes(typed, characterKey(U'é'));
  appendKeyBytes(typed, 0x82);  // a PC byte stays one byte
  appendKeyBytes(typed, characterKey(U'中'));
  EXPECT_EQ(typed, "J\xC3\xA9\x82\xE4\xB8\xAD");
  // A plain 0xE9 is a PC byte, although U+00E9 has the same number; only the flag makes it a
  // character key, 0x400000E9.
  EXPECT_FALSE(isCharacterKey(0xE9));
  EXPECT_EQ(characterOfKey(characterKey(U'\U0001F600')), U'\U0001F600');
}

TEST(Characters, PatternPositionsCountCharactersInUtf8) {
  struct Case {
    const char* pattern;
    const char* text;
    int start, utf8, cp437;
  };
  // Positions count from 1, and 0 means no match. The comma is the third character of the first
  // text but its fourth byte, hence 3 and 4. In cp437 "?#" matches from byte 2, the last byte
  // before the digit, while "!#" fails there because that byte is not a letter.
  const Case cases[] = {
      {",", "J\xC3\xA9,x", 1, 3, 4},
      {"?#",
       "\xC3\xA9"
       "5",
       1, 1, 2},
      {"!#",
       "\xC3\xA9"
       "5",
       1, 1, 0},  // an accented letter is a letter
      {"!#",
       "\xE4\xB8\xAD"
       "5",
       1, 0, 0},
      {"\xC3\xA9", "Ren\xC3\xA9", 1, 4, 4},
      {"?", "\xE4\xB8\xAD\xE6\x96\x87", 2, 2, 2},
      {"??", "\xE4\xB8\xAD", 1, 0, 1},
      {"\\?", "a?b", 1, 2, 2},
  };
  for (const Case& c : cases) {
    {
      // The inner braces end the utf-8 object before the cp437 one is made, so the two never
      // overlap.
      CharsetInUse utf8(Charset::Utf8);
      EXPECT_EQ(findPattern(c.pattern, c.text, c.start), c.utf8) << c.pattern << " in " << c.text;
    }
    CharsetInUse dos(Charset::Cp437);
    EXPECT_EQ(findPattern(c.pattern, c.text, c.start), c.cp437) << c.pattern << " in " << c.text;
  }
}

}  // namespace
}  // namespace korvinex
