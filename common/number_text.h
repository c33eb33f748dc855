// Numbers as text: the free format written to files and keys, its screen and
// printer variant, and the rules that turn text back into numbers.
//
// Reals are held in a double but behave as decimal numbers of at most 14
// significant digits: every rounding below is done on those decimal digits, so
// a value keeps behaving as the decimal text it was read from (1.005 rounds to
// 1.01, although the nearest double lies just below 1.005).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvinex {

// Significant digits a real holds.
inline constexpr int kHeldDigits = 14;

// A real as decimal digits: value = 0.d1 d2 ... dn x 10^exponent, with d1 not 0
// (count == 0 means zero). Trailing zeros are not kept.
struct DecimalNumber {
  bool negative = false;
  int count = 0;
  int exponent = 0;
  char digits[kHeldDigits + 3] = {};  // '0'..'9'
};

// The held decimal form of a value: its correctly rounded 17-digit expansion
// rounded half up to 14 significant digits. NaN gives zero; an infinity gives
// the largest finite value.
DecimalNumber decimalOf(double value);

// The same form by the expansion itself, digit for digit. decimalOf gives
// exactly this, by scaled arithmetic wherever that reaches the same digits
// (nearly every value): kept to show the two equal.
DecimalNumber decimalOfExpansion(double value);

// Rounds to `keep` significant digits, half up (away from zero); keep >= 0,
// keep == 0 gives 1 at the next decimal place up when the first digit is 5 or
// more, else zero.
void roundSignificant(DecimalNumber& number, int keep);

// Free format: at most 12 significant digits (rounded half up), no blanks,
// plain decimal for 0.01 <= |v| < 1E12, else d.dddE-xx / d.dddExx with at
// least two exponent digits. Zero (also minus zero) is "0".
std::string numberText(double value);

// The screen and printer form: a leading blank unless negative, a blank after
// it when more items follow, and a blank before a positive exponent.
std::string displayNumberText(double value, bool moreFollows);

// Value of a text: leading blanks, sign, digits with one point, exponent;
// stops silently at the first character that does not fit; 14 significant
// digits kept; looks at the first 255 characters only.
double valueOfText(std::string_view text);

// The same conversion without the 255-character look (numeric items keep 50).
// A value beyond the range of a double gives the largest finite value.
double parseNumber(std::string_view text);

// True when the number parsing above reads the whole text as a number: at
// least one digit, nothing left over (leading blanks, a sign, one point and an
// exponent of one or two digits allowed). "2.50" and " -3E05" are numbers;
// "", "1,234", "12abc", "1 2" and "4 " are not: such a text reads as 0, or as
// another number by a reader that drops its blanks (a numeric item).
bool isNumberText(std::string_view text);

// Integer item rule: leading blanks, an optional sign, digits up to the first
// non-digit; 32-bit. A value beyond the 32-bit range stops at its limit
// instead of wrapping.
int32_t parseIntegerItem(std::string_view text);

}  // namespace korvinex
