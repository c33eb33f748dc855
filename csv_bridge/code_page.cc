/*
 * Converts text between UTF-8 and code page 437, appending to the caller's string. Both directions
 * rest on cp437ToUnicode: one calls it for each byte from 128 up, the other searches a table built
 * from it once and sorted by character. Bytes below 128 bypass the table.
 */
#include "csv_bridge/code_page.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "common/charset.h"

namespace korvinex::csv {

namespace {

// The upper half of the code page, ordered by character for the way back.
struct UpperHalf {
  std::array<std::pair<char32_t, uint8_t>, 128> byCharacter;
  UpperHalf() {
    for (int b = 128; b < 256; ++b)
      byCharacter[b - 128] = {cp437ToUnicode(static_cast<uint8_t>(b)), static_cast<uint8_t>(b)};
    std::sort(byCharacter.begin(), byCharacter.end());
  }
  // Gives the byte for a character, or -1 when the upper half lacks it. The search key carries
  // byte 0, which sorts before any stored byte (128 to 255), so lower_bound lands on the
  // character's own entry if there is one.
  int byteOf(char32_t character) const {
    auto it = std::lower_bound(byCharacter.begin(), byCharacter.end(),
                               std::pair<char32_t, uint8_t>{character, 0});
    return it != byCharacter.end() && it->first == character ? it->second : -1;
  }
};

const UpperHalf& upperHalf() {
  // Built and sorted on the first call only; the language makes this initialisation safe between
  // threads.
  static const UpperHalf table;
  return table;
}

}  // namespace

CodePageFault utf8ToCp437(std::string_view utf8, std::string& out, char32_t& character) {
  size_t i = 0;
  while (i < utf8.size()) {
    // ASCII runs go over in one append.
    size_t ascii = i;
    while (ascii < utf8.size() && static_cast<uint8_t>(utf8[ascii]) < 0x80) ++ascii;
    out.append(utf8.substr(i, ascii - i));
    i = ascii;
    if (i == utf8.size()) break;
    const Utf8Sequence sequence = decodeUtf8(utf8, i);
    if (sequence.length == 0) return CodePageFault::NotUtf8;
    // Set for each character outside ASCII, even one that converts, so it names the offender only
    // when the result is NoByte.
    character = sequence.character;
    i += sequence.length;
    const int b = upperHalf().byteOf(character);
    if (b < 0) return CodePageFault::NoByte;
    out += static_cast<char>(b);
  }
  return CodePageFault::None;
}

void cp437ToUtf8(std::string_view bytes, std::string& out) {
  for (char c : bytes) {
    // Plain char may be signed; without the cast byte 0x81 could be negative and pass for ASCII.
    const auto b = static_cast<uint8_t>(c);
    if (b < 0x80)
      out += c;
    else
      appendUtf8(out, cp437ToUnicode(b));
  }
}

}  // namespace korvinex::csv
