#include "common/key_decoding.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "common/charset.h"
#include "common/testing/test_support.h"

namespace korvinex {
namespace {

using testing::CharsetInUse;

// Curses codes of the tests' own, apart from every character.
constexpr CursesKeyCodes kCodes{.resize = 1000,
                                .enter = 1001,
                                .backspace = 1002,
                                .up = 1003,
                                .down = 1004,
                                .left = 1005,
                                .right = 1006,
                                .home = 1007,
                                .end = 1008,
                                .previousPage = 1009,
                                .nextPage = 1010,
                                .insert = 1011,
                                .deleteCharacter = 1012,
                                .backTab = 1013,
                                .f0 = 1100};

KeyInput character(int c) { return {KeyInput::Kind::Character, c}; }
KeyInput functionKey(int code) { return {KeyInput::Kind::FunctionKey, code}; }

// Decodes the first of INPUTS, the rest as what curses has ready after it;
// the decoder takes only what belongs to the key.
struct Decoding {
  DecodedKeys decoded;
  size_t left = 0;  // inputs not taken
};
Decoding decode(std::vector<KeyInput> inputs) {
  std::deque<KeyInput> rest(inputs.begin() + 1, inputs.end());
  const DecodedKeys decoded = decodeKey(
      inputs.front(),
      [&rest]() -> std::optional<KeyInput> {
        if (rest.empty()) return std::nullopt;
        const KeyInput next = rest.front();
        rest.pop_front();
        return next;
      },
      kCodes);
  return {decoded, rest.size()};
}

// The characters of TEXT as curses reads them.
std::vector<KeyInput> characters(std::string_view text) {
  std::vector<KeyInput> inputs;
  for (char c : text) inputs.push_back(character(static_cast<uint8_t>(c)));
  return inputs;
}

TEST(KeyDecoding, EscapeSequencesGiveTheirPcKeys) {
  struct Case {
    std::string sequence;
    std::vector<int> keys;  // empty: the sequence is refused
  };
  const std::vector<Case> cases = {
      {"\x1b", {27}},        // a lone ESC
      {"\x1bx", {27, 'x'}},  // Alt and a key: ESC, then the key
      {"\x1b[A", {0, 0x48}},
      {"\x1b[B", {0, 0x50}},
      {"\x1b[C", {0, 0x4D}},
      {"\x1b[D", {0, 0x4B}},
      {"\x1b[H", {0, 0x47}},
      {"\x1b[F", {0, 0x4F}},
      {"\x1b[Z", {0, 0x0F}},
      {"\x1bOA", {0, 0x48}},
      {"\x1bOF", {0, 0x4F}},
      {"\x1b[1;5A", {0, 0x48}},  // a modifier held: the key itself
      {"\x1bOM", {13}},          // keypad ENTER
      {"\x1bOP", {0, 0x3B}},
      {"\x1bOS", {0, 0x3E}},
      {"\x1b[Q", {0, 0x3C}},
      {"\x1b[1;2R", {0, 0x3D}},
      {"\x1b[[A", {0, 0x3B}},  // the console's F1 to F5
      {"\x1b[[E", {0, 0x3F}},
      {"\x1b[1~", {0, 0x47}},
      {"\x1b[2~", {0, 0x52}},
      {"\x1b[3~", {0, 0x53}},
      {"\x1b[4~", {0, 0x4F}},
      {"\x1b[5~", {0, 0x49}},
      {"\x1b[6~", {0, 0x51}},
      {"\x1b[7~", {0, 0x47}},
      {"\x1b[8~", {0, 0x4F}},
      {"\x1b[11~", {0, 0x3B}},
      {"\x1b[15~", {0, 0x3F}},
      {"\x1b[17~", {0, 0x40}},
      {"\x1b[21~", {0, 0x44}},
      {"\x1b[23~", {0, 0x85}},
      {"\x1b[24;5~", {0, 0x86}},
      // Refused: unknown sequences, and those cut short.
      {"\x1b[M", {}},
      {"\x1b[2P", {}},
      {"\x1b[9~", {}},
      {"\x1b[16~", {}},
      {"\x1b[99~", {}},
      {"\x1b[X", {}},
      {"\x1b[[F", {}},
      {"\x1b[", {}},
      {"\x1b[12;", {}},
      {"\x1b[1234567890123456A", {}},  // longer than any sequence
  };
  for (const Case& c : cases) {
    const Decoding d = decode(characters(c.sequence));
    EXPECT_EQ(d.decoded.keys, c.keys) << ::testing::PrintToString(c.sequence);
    EXPECT_FALSE(d.decoded.resized);
  }
}

TEST(KeyDecoding, ASequenceTakesOnlyItsOwnCharacters) {
  const Decoding d = decode(characters("\x1b[Axy"));
  EXPECT_EQ(d.decoded.keys, (std::vector<int>{0, 0x48}));
  EXPECT_EQ(d.left, 2u);
}

TEST(KeyDecoding, FunctionKeysGiveTheirPcKeys) {
  struct Case {
    int code;
    std::vector<int> keys;
  };
  const std::vector<Case> cases = {
      {kCodes.enter, {13}},
      {kCodes.backspace, {8}},
      {kCodes.up, {0, 0x48}},
      {kCodes.down, {0, 0x50}},
      {kCodes.left, {0, 0x4B}},
      {kCodes.right, {0, 0x4D}},
      {kCodes.home, {0, 0x47}},
      {kCodes.end, {0, 0x4F}},
      {kCodes.previousPage, {0, 0x49}},
      {kCodes.nextPage, {0, 0x51}},
      {kCodes.insert, {0, 0x52}},
      {kCodes.deleteCharacter, {0, 0x53}},
      {kCodes.backTab, {0, 0x0F}},
      {kCodes.f0 + 1, {0, 0x3B}},
      {kCodes.f0 + 10, {0, 0x44}},
      {kCodes.f0 + 11, {0, 0x85}},
      {kCodes.f0 + 12, {0, 0x86}},
      {kCodes.f0 + 13, {0, 0x54}},  // shifted F1
      {kCodes.f0 + 22, {0, 0x5D}},
      // Refused: keys the PC has not.
      {kCodes.f0, {}},
      {kCodes.f0 + 23, {}},
      {1500, {}},
  };
  for (const Case& c : cases) {
    const Decoding d = decode({functionKey(c.code)});
    EXPECT_EQ(d.decoded.keys, c.keys) << c.code;
    EXPECT_FALSE(d.decoded.resized);
  }
}

// Alt and a function key; a change of the window's size met in a sequence.
TEST(KeyDecoding, AFunctionKeyAfterEscape) {
  Decoding d = decode({character(27), functionKey(kCodes.up)});
  EXPECT_EQ(d.decoded.keys, (std::vector<int>{27, 0, 0x48}));
  d = decode({character(27), functionKey(kCodes.resize)});
  EXPECT_EQ(d.decoded.keys, (std::vector<int>{27}));
  EXPECT_TRUE(d.decoded.resized);
  // Inside a sequence a function key ends it, refused.
  d = decode({character(27), character('['), functionKey(kCodes.up), character('A')});
  EXPECT_EQ(d.decoded.keys, (std::vector<int>{}));
  EXPECT_EQ(d.left, 1u);
}

TEST(KeyDecoding, CharactersGiveTheirKeyBytes) {
  struct Case {
    Charset charset;
    int character;
    std::vector<int> keys;
  };
  const std::vector<Case> cases = {
      {Charset::Cp437, 'a', {'a'}},
      {Charset::Cp437, '\r', {13}},
      {Charset::Cp437, '\n', {13}},
      {Charset::Cp437, 127, {8}},
      {Charset::Cp437, 8, {8}},
      {Charset::Cp437, 3, {3}},
      {Charset::Cp437, 0xE9, {0x82}},  // é, the PC's byte
      {Charset::Cp437, 0x4E2D, {}},    // a character the PC cannot type
      {Charset::Utf8, 'a', {'a'}},
      {Charset::Utf8, 0xE9, {characterKey(0xE9)}},
      {Charset::Utf8, 0x4E2D, {characterKey(0x4E2D)}},
  };
  for (const Case& c : cases) {
    CharsetInUse charset(c.charset);
    EXPECT_EQ(decode({character(c.character)}).decoded.keys, c.keys) << c.character;
  }
}

}  // namespace
}  // namespace korvinex
