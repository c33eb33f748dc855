// How the fast sort of option 1 orders its keys: the collation of its text
// keys and the ordering of its real keys. KORVINE2 sorts the runs by them and
// KORVINE3 must compare the heads of option-1 runs exactly as the runs were
// sorted, so both take them from here.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <string_view>

namespace korvinex {

namespace collation_detail {
constexpr std::array<uint8_t, 256> makeTable() {
  std::array<uint8_t, 256> table{};
  for (int c = '0'; c <= '9'; ++c) table[c] = static_cast<uint8_t>(c - '0' + 1);
  for (int c = 'A'; c <= 'Z'; ++c) table[c] = static_cast<uint8_t>(c - 'A' + 11);
  for (int c = 'a'; c <= 'z'; ++c) table[c] = static_cast<uint8_t>(c - 'a' + 11);
  return table;
}
inline constexpr std::array<uint8_t, 256> kTable = makeTable();
}  // namespace collation_detail

// Collation value of one byte of a text key: the digits 0 to 9 are 1 to 10,
// the letters A to Z and a to z both 11 to 36, every other byte 0. Inline:
// the sort's comparisons look bytes up in their innermost loop.
inline uint8_t collationValue(unsigned char c) { return collation_detail::kTable[c]; }

// <0, 0 or >0 comparing the collation values from the left; when one text is
// a prefix of the other in collation values, the shorter is less. So "a" and
// "A" are equal, and so are "#" and a space.
int compareCollated(std::string_view a, std::string_view b);

// The first ten collation values packed into 60 bits, first value highest,
// missing values as 0: collatedPrefix(a) < collatedPrefix(b) implies a < b,
// and equal prefixes leave the order to the rest of the texts.
uint64_t collatedPrefix(std::string_view text);

// The first 20 collation values of a text packed into two words (the
// collatedPrefix of its first ten characters and of the ten after them).
// Unequal packed forms order their texts; equal ones leave the order to
// compareCollatedAfterPacked. Sorting and merging compare these first, so
// that most comparisons never touch the texts.
struct PackedCollation {
  uint64_t high = 0;
  uint64_t low = 0;
  friend auto operator<=>(const PackedCollation&, const PackedCollation&) = default;
};
PackedCollation packCollation(std::string_view text);

// compareCollated(a, b) for two texts whose packed forms are equal: the
// collation values after the first 20, then the lengths.
int compareCollatedAfterPacked(std::string_view a, std::string_view b);

// A number that orders reals as the fast sort does: by sign, then decimal
// exponent, then the 12 most significant of the 14 digits a real holds (the
// last two are ignored, so reals that differ only there are equal).
int64_t realOrderKey(double value);

}  // namespace korvinex
