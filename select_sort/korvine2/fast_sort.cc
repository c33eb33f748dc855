#include "select_sort/korvine2/fast_sort.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace korvinex {
namespace {

constexpr std::array<uint8_t, 256> makeCollation() {
  std::array<uint8_t, 256> table{};
  for (int c = '0'; c <= '9'; ++c) table[c] = static_cast<uint8_t>(c - '0' + 1);
  for (int c = 'A'; c <= 'Z'; ++c) table[c] = static_cast<uint8_t>(c - 'A' + 11);
  for (int c = 'a'; c <= 'z'; ++c) table[c] = static_cast<uint8_t>(c - 'a' + 11);
  return table;
}

constexpr std::array<uint8_t, 256> kCollation = makeCollation();

}  // namespace

uint8_t collationValue(unsigned char c) { return kCollation[c]; }

int compareCollated(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t k = 0; k < n; ++k) {
    const int va = kCollation[static_cast<unsigned char>(a[k])];
    const int vb = kCollation[static_cast<unsigned char>(b[k])];
    if (va != vb) return va < vb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

uint64_t collatedPrefix(std::string_view text) {
  uint64_t prefix = 0;
  for (size_t k = 0; k < 10; ++k) {
    const uint64_t v = k < text.size() ? kCollation[static_cast<unsigned char>(text[k])] : 0;
    prefix = (prefix << 6) | v;
  }
  return prefix;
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
  const int64_t key = (static_cast<int64_t>(exponent) + 400) * 1000000000000LL + mantissa;
  return value < 0 ? -key : key;
}

std::vector<uint32_t> fastSortTexts(std::string_view texts, std::span<const uint32_t> starts) {
  // The keys are compared as their collation values: a 60-bit prefix decides
  // most comparisons without touching the texts, the collated bytes the rest.
  struct Element {
    uint64_t prefix;
    uint32_t start;
    uint32_t length;
    uint32_t position;
  };
  std::string collated(texts.size(), '\0');
  std::transform(texts.begin(), texts.end(), collated.begin(),
                 [](char c) { return static_cast<char>(kCollation[static_cast<unsigned char>(c)]); });
  const size_t n = starts.empty() ? 0 : starts.size() - 1;
  std::vector<Element> elements(n);
  for (size_t k = 0; k < n; ++k) {
    const uint32_t start = starts[k];
    const uint32_t length = starts[k + 1] - start;
    elements[k] = {collatedPrefix(texts.substr(start, length)), start, length,
                   static_cast<uint32_t>(k)};
  }
  const char* base = collated.data();
  fastSort(std::span<Element>(elements),
           [base](const Element& a, const Element& b) {
             if (a.prefix != b.prefix) return a.prefix < b.prefix;
             const int c = std::memcmp(base + a.start, base + b.start, std::min(a.length, b.length));
             return c != 0 ? c < 0 : a.length < b.length;
           },
           false);
  std::vector<uint32_t> order(n);
  for (size_t k = 0; k < n; ++k) order[k] = elements[k].position;
  return order;
}

std::vector<uint32_t> fastSortReals(std::span<const double> values) {
  struct Element {
    int64_t order;
    uint32_t position;
  };
  std::vector<Element> elements(values.size());
  for (size_t k = 0; k < values.size(); ++k) {
    elements[k] = {realOrderKey(values[k]), static_cast<uint32_t>(k)};
  }
  fastSort(std::span<Element>(elements),
           [](const Element& a, const Element& b) { return a.order < b.order; }, false);
  std::vector<uint32_t> order(values.size());
  for (size_t k = 0; k < values.size(); ++k) order[k] = elements[k].position;
  return order;
}

}  // namespace korvinex
