// What a character of the data is and how many screen cells it takes: the
// one place that knows the character set in use. The record layer keeps
// bytes; everything that shows, types, pads or cuts a text asks here.
//
// cp437: every byte is one character one cell wide, shown as its PC glyph.
// utf-8: a well-formed UTF-8 sequence is one character; any other byte is
// one character too, shown as its PC glyph, so that a DOS file stays
// readable and its bytes are never changed by being shown. East Asian wide
// characters take two cells, combining marks and other zero-width
// characters none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvinex {

enum class Charset { Cp437, Utf8 };

// The character set in use: KORVINEX_CHARSET ("utf-8" or "cp437", any
// case); unset or unknown, utf-8 when the locale's character set is UTF-8,
// else cp437. Chosen at the first call, once per program.
Charset charset();
inline bool utf8Charset() { return charset() == Charset::Utf8; }
// The choice made from the environment, whatever is in use now.
Charset charsetFromEnvironment();
// Puts a character set in use (tests; the programs keep the first choice).
void setCharset(Charset chosen);

// One character of a text.
struct TextCharacter {
  char32_t glyph = ' ';  // what the screen shows (a stray byte: its PC glyph)
  uint8_t length = 1;    // its bytes
  uint8_t width = 1;     // its cells: 0, 1 or 2
};

// The character at byte AT (AT < text.size()).
TextCharacter characterAt(std::string_view text, size_t at);

// The cells a character takes in utf-8 (0, 1 or 2).
int characterWidth(char32_t character);

// The cells TEXT takes.
size_t displayWidth(std::string_view text);

// The bytes of the longest front of TEXT that holds whole characters and
// takes at most WIDTH cells; zero-width characters after the last one kept
// stay with it. *cells, when given, receives the cells that front takes.
size_t fittingLength(std::string_view text, size_t width, size_t* cells = nullptr);

// That front itself: TEXT cut to WIDTH cells, whole characters only.
inline std::string_view leadingCharacters(std::string_view text, size_t width) {
  return text.substr(0, fittingLength(text, width));
}

// The first character of TEXT with the zero-width marks that follow it
// (empty for an empty text).
std::string_view firstCharacter(std::string_view text);

// --- Keys ----------------------------------------------------------------------

// In utf-8 a typed character beyond ASCII comes from the terminal as one key
// code: its code point with this flag, never mistaken for a PC key byte.
inline constexpr int kCharacterKeyFlag = 0x40000000;
inline constexpr bool isCharacterKey(int key) { return (key & kCharacterKeyFlag) != 0; }
inline constexpr int characterKey(char32_t character) {
  return kCharacterKeyFlag | static_cast<int>(character);
}
inline constexpr char32_t characterOfKey(int key) {
  return static_cast<char32_t>(key & ~kCharacterKeyFlag);
}
// The bytes a key stores in a typed answer: a character key's UTF-8 form,
// any other key its byte.
void appendKeyBytes(std::string& out, int key);

// --- Code page 437 and UTF-8 ---------------------------------------------------

// The glyph of a PC character byte (0 shows as a blank, bytes below 32 as
// their symbols).
char32_t cp437ToUnicode(uint8_t byte);
// The PC byte of a character, or -1 when code page 437 has none.
int unicodeToCp437(char32_t character);
// UTF-8 form of a code point.
void appendUtf8(std::string& out, char32_t character);
// The same into OUT (room for 4 bytes), without allocating, for the signal
// paths; returns the bytes written.
size_t encodeUtf8(char32_t character, char* out);
// The well-formed UTF-8 sequence at AT: its code point and length, or a
// length of 0 when the bytes there are not one (a stray byte, a cut or
// overlong sequence, a surrogate).
struct Utf8Sequence {
  char32_t character = 0;
  size_t length = 0;
};
Utf8Sequence decodeUtf8(std::string_view text, size_t at);

}  // namespace korvinex
