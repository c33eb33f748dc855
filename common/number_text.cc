#include "common/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

namespace korvinex {
namespace {

// The shortest digit count of an expansion that is exact enough to round
// correctly to the held digits.
constexpr int kExpansionDigits = 17;

// Significant digits of the free format.
constexpr int kFreeDigits = 12;

// Value-of-text reads this many characters at most.
constexpr std::size_t kValueOfTextLook = 255;

// Beyond these decimal exponents (0.d x 10^e) a double overflows or is zero.
constexpr long long kOverflowExponent = 310;
constexpr long long kUnderflowExponent = -330;

void stripTrailingZeros(DecimalNumber& number) {
  while (number.count > 0 && number.digits[number.count - 1] == '0') --number.count;
  if (number.count == 0) {
    number.exponent = 0;
    number.negative = false;
  }
}

double largest(bool negative) { return negative ? -DBL_MAX : DBL_MAX; }

// The start that both number rules share: leading blanks, then one optional
// sign. Moves i past them; true for a minus sign.
bool takeBlanksAndSign(std::string_view text, std::size_t& i) {
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) return text[i++] == '-';
  return false;
}

}  // namespace

void roundSignificant(DecimalNumber& number, int keep) {
  if (keep < 0) keep = 0;
  if (number.count <= keep) {
    stripTrailingZeros(number);
    return;
  }
  bool up = number.digits[keep] >= '5';
  number.count = keep;
  if (up) {
    int i = keep - 1;
    while (i >= 0 && number.digits[i] == '9') {
      number.digits[i] = '0';
      --i;
    }
    if (i < 0) {
      // Carried past the first digit: 0.999.. x 10^e became 0.1 x 10^(e+1).
      number.digits[0] = '1';
      number.count = 1;
      ++number.exponent;
    } else {
      ++number.digits[i];
    }
  }
  stripTrailingZeros(number);
}

DecimalNumber decimalOfExpansion(double value) {
  DecimalNumber number;
  if (std::isnan(value) || value == 0) return number;
  if (std::isinf(value)) value = largest(value < 0);
  number.negative = value < 0;
  char text[64];
  auto result = std::to_chars(text, text + sizeof text, std::fabs(value),
                              std::chars_format::scientific, kExpansionDigits - 1);
  // text is d.dddddddddddddddde[+-]xx
  const char* p = text;
  number.digits[number.count++] = *p++;
  if (*p == '.') ++p;
  while (p < result.ptr && *p != 'e') {
    if (number.count < static_cast<int>(sizeof number.digits)) number.digits[number.count] = *p;
    ++number.count;
    ++p;
  }
  if (number.count > static_cast<int>(sizeof number.digits)) {
    number.count = static_cast<int>(sizeof number.digits);
  }
  int exponent = 0;
  if (p < result.ptr && *p == 'e') {
    ++p;
    bool negativeExponent = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    std::from_chars(p, result.ptr, exponent);
    if (negativeExponent) exponent = -exponent;
  }
  number.exponent = exponent + 1;
  roundSignificant(number, kHeldDigits);
  return number;
}

namespace {

// Exact powers of ten: every one up to 10^22 is a double.
constexpr int kExactPowers = 22;
constexpr std::array<double, kExactPowers + 1> kPowersOfTen = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The held digits of a finite positive MAGNITUDE from the value scaled to 14
// integer digits, y = magnitude x 10^q, and the integer r nearest to it, when
// that settles them. 10^|q| is exact, so y is the scaled value correctly
// rounded, within 1/128 of it (y < 2^47); the 17-digit expansion lies within
// 1/2000 of the scaled value; so when y is at most 0.4 from r, the expansion
// rounds half up to r's digits. Nearer the half way, and for values beyond
// the exact powers or below the normal range, false: the expansion decides.
bool scaledDecimalOf(double magnitude, DecimalNumber& number) {
  if (!(magnitude >= DBL_MIN && magnitude < 1e30)) return false;
  // The decimal exponent from the binary one: 10^(e - 1) <= magnitude < 10^e
  // or one off, which the scaling below puts right.
  const int binary = static_cast<int>((std::bit_cast<uint64_t>(magnitude) >> 52) & 0x7ff) - 1023;
  int e = ((binary * 78913) >> 18) + 1;  // floor(binary * log10(2)) + 1
  constexpr double kLowest = 1e13;
  constexpr double kBeyond = 1e14;
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int q = kHeldDigits - e;
    if (q > kExactPowers || -q > kExactPowers) return false;
    const double y = q >= 0 ? magnitude * kPowersOfTen[static_cast<size_t>(q)]
                            : magnitude / kPowersOfTen[static_cast<size_t>(-q)];
    if (y < kLowest) {
      --e;
      continue;
    }
    if (y >= kBeyond) {
      ++e;
      continue;
    }
    const auto r = static_cast<int64_t>(y + 0.5);
    const double off = y - static_cast<double>(r);
    if (off > 0.4 || off < -0.4) return false;
    // r has 14 digits, or is 10^14 after a carry.
    char text[16];
    int n = 0;
    for (int64_t rest = r; rest > 0; rest /= 10) text[n++] = static_cast<char>('0' + rest % 10);
    number.count = 0;
    for (int i = n - 1; i >= 0; --i) number.digits[number.count++] = text[i];
    number.exponent = e + (n - kHeldDigits);
    stripTrailingZeros(number);
    return true;
  }
  return false;
}

}  // namespace

DecimalNumber decimalOf(double value) {
  DecimalNumber number;
  if (std::isfinite(value) && value != 0) {
    number.negative = value < 0;
    if (scaledDecimalOf(std::fabs(value), number)) return number;
  }
  return decimalOfExpansion(value);
}

std::string numberText(double value) {
  DecimalNumber number = decimalOf(value);
  if (number.count == 0) return "0";
  roundSignificant(number, kFreeDigits);
  std::string text;
  text.reserve(24);
  if (number.negative) text += '-';
  const int e = number.exponent;
  if (e >= -1 && e <= kFreeDigits) {
    // 0.01 <= |v| < 1E12: plain decimal.
    if (e <= 0) {
      text += "0.";
      text.append(static_cast<std::size_t>(-e), '0');
      text.append(number.digits, static_cast<std::size_t>(number.count));
    } else {
      for (int i = 0; i < e; ++i) text += i < number.count ? number.digits[i] : '0';
      if (number.count > e) {
        text += '.';
        text.append(number.digits + e, static_cast<std::size_t>(number.count - e));
      }
    }
    return text;
  }
  text += number.digits[0];
  if (number.count > 1) {
    text += '.';
    text.append(number.digits + 1, static_cast<std::size_t>(number.count - 1));
  }
  text += 'E';
  int scientific = e - 1;
  if (scientific < 0) {
    text += '-';
    scientific = -scientific;
  }
  if (scientific < 10) text += '0';
  text += std::to_string(scientific);
  return text;
}

std::string displayNumberText(double value, bool moreFollows) {
  std::string free = numberText(value);
  std::string text;
  text.reserve(free.size() + 3);
  if (free[0] != '-') text += ' ';
  for (std::size_t i = 0; i < free.size(); ++i) {
    text += free[i];
    if (free[i] == 'E' && (i + 1 >= free.size() || free[i + 1] != '-')) text += ' ';
  }
  if (moreFollows) text += ' ';
  return text;
}

namespace {

// The conversion of parseNumber; END, when given, is set to where the
// number's text ends: after its last mantissa digit, or after its exponent
// digits when an exponent has any; 0 for a text without a digit.
double readNumber(std::string_view text, std::size_t* end) {
  if (end != nullptr) *end = 0;
  std::size_t i = 0;
  const std::size_t n = text.size();
  bool negative = takeBlanksAndSign(text, i);

  // value = 0.d1 d2 ... x 10^exponent over every significant digit read;
  // only the first kHeldDigits + 1 are kept, enough to round.
  DecimalNumber number;
  number.negative = negative;
  long long exponent = 0;
  bool anyDigit = false;
  bool point = false;
  for (; i < n; ++i) {
    char c = text[i];
    if (c == '.') {
      if (point) break;
      point = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    anyDigit = true;
    if (number.count == 0 && c == '0') {
      if (point) --exponent;  // a leading zero of the fraction
      continue;
    }
    if (number.count < kHeldDigits + 1) {
      number.digits[number.count++] = c;
    }
    if (!point) ++exponent;
  }
  if (!anyDigit) return 0;
  if (end != nullptr) *end = i;

  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    while (i < n && text[i] == ' ') ++i;
    bool negativeExponent = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
      negativeExponent = text[i] == '-';
      ++i;
    }
    int written = 0;
    for (int taken = 0; taken < 2 && i < n && text[i] >= '0' && text[i] <= '9'; ++taken, ++i) {
      written = written * 10 + (text[i] - '0');
      if (end != nullptr) *end = i + 1;
    }
    exponent += negativeExponent ? -written : written;
  }
  if (number.count == 0) return 0;

  number.exponent = 0;  // kept apart: exponent may exceed an int on long texts
  roundSignificant(number, kHeldDigits);
  if (number.count == 0) return 0;
  exponent += number.exponent;  // 1 when rounding carried past the first digit
  if (exponent > kOverflowExponent) return largest(negative);
  if (exponent < kUnderflowExponent) return 0;

  // Digits and a power of ten that are both exact doubles make the value in
  // one correctly rounded operation, the value the conversion below gives.
  const long long scale = exponent - number.count;
  if (scale >= -kExactPowers && scale <= kExactPowers) {
    int64_t digits = 0;  // at most 14 of them: below 2^53
    for (int k = 0; k < number.count; ++k) digits = digits * 10 + (number.digits[k] - '0');
    const double whole = static_cast<double>(digits);
    const double value = scale >= 0 ? whole * kPowersOfTen[static_cast<size_t>(scale)]
                                    : whole / kPowersOfTen[static_cast<size_t>(-scale)];
    return negative ? -value : value;
  }

  char buffer[48];
  char* p = buffer;
  *p++ = '0';
  *p++ = '.';
  for (int k = 0; k < number.count; ++k) *p++ = number.digits[k];
  *p++ = 'e';
  p = std::to_chars(p, buffer + sizeof buffer, exponent).ptr;
  double value = 0;
  auto result = std::from_chars(buffer, p, value);
  if (result.ec == std::errc::result_out_of_range) {
    return exponent > 0 ? largest(negative) : 0.0;
  }
  return negative ? -value : value;
}

}  // namespace

double parseNumber(std::string_view text) { return readNumber(text, nullptr); }

bool isNumberText(std::string_view text) {
  std::size_t end = 0;
  readNumber(text, &end);
  return end > 0 && end == text.size();
}

double valueOfText(std::string_view text) {
  return parseNumber(text.substr(0, std::min(text.size(), kValueOfTextLook)));
}

int32_t parseIntegerItem(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  bool negative = takeBlanksAndSign(text, i);
  // Magnitude, stopped just past the 32-bit range so it cannot overflow.
  constexpr int64_t kLimit = int64_t{INT32_MAX} + 1;
  int64_t magnitude = 0;
  for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > kLimit) magnitude = kLimit;
  }
  if (negative) return static_cast<int32_t>(-magnitude);
  return static_cast<int32_t>(std::min(magnitude, int64_t{INT32_MAX}));
}

}  // namespace korvinex
