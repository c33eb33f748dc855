// Numbers as text: the free format written to files and keys, its screen and
// printer variant, and the rules that turn text back into numbers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvinex {

// Free format: at most 12 significant digits, no blanks, plain decimal for
// 0.01 <= |v| < 1E12, else d.dddE-xx / d.dddExx. Zero is "0".
std::string numberText(double value);

// The screen and printer form: a leading blank unless negative, a blank after
// it when more items follow, and a blank before a positive exponent.
std::string displayNumberText(double value, bool moreFollows);

// Value of a text: leading blanks, sign, digits with one point, exponent;
// stops silently at the first character that does not fit; 14 significant
// digits kept; looks at the first 255 characters only.
double valueOfText(std::string_view text);

// The same conversion without the 255-character look (numeric items keep 50).
double parseNumber(std::string_view text);

// Integer item rule: optional sign, digits up to the first non-digit; 32-bit.
int32_t parseIntegerItem(std::string_view text);

}  // namespace korvinex
