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
  int byteOf(char32_t character) const {
    auto it = std::lower_bound(byCharacter.begin(), byCharacter.end(),
                               std::pair<char32_t, uint8_t>{character, 0});
    return it != byCharacter.end() && it->first == character ? it->second : -1;
  }
};

const UpperHalf& upperHalf() {
  static const UpperHalf table;
  return table;
}

// The next UTF-8 character at text[i], moving i past it; false for a
// malformed, overlong or surrogate sequence.
bool decodeUtf8(std::string_view text, size_t& i, char32_t& character) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t lead = byte(i);
  int length;
  char32_t min;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, min = 0x80, character = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, min = 0x800, character = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, min = 0x10000, character = lead & 0x07;
  } else {
    return false;
  }
  if (text.size() - i < static_cast<size_t>(length)) return false;
  for (int k = 1; k < length; ++k) {
    const uint8_t next = byte(i + k);
    if ((next & 0xC0) != 0x80) return false;
    character = (character << 6) | (next & 0x3F);
  }
  if (character < min || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
    return false;
  i += length;
  return true;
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
    if (!decodeUtf8(utf8, i, character)) return CodePageFault::NotUtf8;
    const int b = upperHalf().byteOf(character);
    if (b < 0) return CodePageFault::NoByte;
    out += static_cast<char>(b);
  }
  return CodePageFault::None;
}

void cp437ToUtf8(std::string_view bytes, std::string& out) {
  for (char c : bytes) {
    const auto b = static_cast<uint8_t>(c);
    if (b < 0x80)
      out += c;
    else
      appendUtf8(out, cp437ToUnicode(b));
  }
}

}  // namespace korvinex::csv
