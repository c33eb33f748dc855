/*
 * Gives text and real keys an order that is cheap to compare. A text is packed into two words that
 * decide between most keys, and its tail is compared only when both words tie, which together
 * agrees with the one-pass comparison. A real becomes a single integer.
 */
#include "select_sort/shared/fast_sort_collation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace korvinex {

int compareCollated(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t k = 0; k < n; ++k) {
    const int va = collationValue(static_cast<unsigned char>(a[k]));
    const int vb = collationValue(static_cast<unsigned char>(b[k]));
    if (va != vb) return va < vb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

uint64_t collatedPrefix(std::string_view text) {
  constexpr size_t kValues = 10;
  uint64_t prefix = 0;
  if (text.size() >= kValues) {
    // The common case, without a test of the length at every value.
    for (size_t k = 0; k < kValues; ++k)
      prefix = (prefix << 6) | collationValue(static_cast<unsigned char>(text[k]));
    return prefix;
  }
  for (size_t k = 0; k < kValues; ++k) {
    // A missing byte packs like a byte of value 0, so "A" and "A#" tie here and only their lengths
    // separate them later.
    const uint64_t v = k < text.size() ? collationValue(static_cast<unsigned char>(text[k])) : 0;
    prefix = (prefix << 6) | v;
  }
  return prefix;
}

PackedCollation packCollation(std::string_view text) {
  // substr throws when its start is past the end, hence the length test.
  return {collatedPrefix(text), collatedPrefix(text.size() > 10 ? text.substr(10) : "")};
}

int compareCollatedAfterPacked(std::string_view a, std::string_view b) {
  constexpr size_t kPacked = 20;
  const size_t shorter = std::min(a.size(), b.size());
  // With 20 bytes or fewer in either text the loop is skipped and the lengths decide.
  for (size_t k = kPacked; k < shorter; ++k) {
    const int va = collationValue(static_cast<unsigned char>(a[k]));
    const int vb = collationValue(static_cast<unsigned char>(b[k]));
    if (va != vb) return va < vb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

int64_t realOrderKey(double value) {
  if (value == 0 || std::isnan(value)) return 0;
  if (std::isinf(value)) return value < 0 ? INT64_MIN + 1 : INT64_MAX;
  // The 14 digits the real holds, as d.ddddddddddddde+xx.
  char digits[40];
  auto result = std::to_chars(digits, digits + sizeof digits, std::fabs(value),
                              std::chars_format::scientific, 13);
  *result.ptr = '\0';
  int64_t mantissa = digits[0] - '0';
  for (int k = 2; k <= 12; ++k) mantissa = mantissa * 10 + (digits[k] - '0');
  const char* e = std::strchr(digits, 'e');
  const int exponent = e ? std::atoi(e + 1) : 0;
  // Adding 400 keeps the exponent part positive even for the smallest doubles (about e-324), so
  // negating the key reverses the order correctly. 1.5 gives 400 * 10^12 + 150000000000 =
  // 400150000000000.
  const int64_t key = (static_cast<int64_t>(exponent) + 400) * 1000000000000LL + mantissa;
  return value < 0 ? -key : key;
}

}  // namespace korvinex
