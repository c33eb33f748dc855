// The system's text ordering (shorter first, then bytes), upper-casing of
// a..z, the pattern search with ? # ! and backslash, and the contains tests.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace korvinex {

// <0, 0 or >0: a shorter text is less; equal lengths compare bytes unsigned.
int compareText(std::string_view a, std::string_view b);

// A copy with a..z changed to A..Z; every other byte unchanged.
std::string toUpper(std::string_view text);
// The same in place, for the passes that upper-case many texts.
void toUpperInPlace(char* text, size_t size);
// One character the same way.
inline char toUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
// Equal texts once both are upper-cased so: the case folding of DOS names.
bool equalIgnoringCase(std::string_view a, std::string_view b);

// Position (from 1) of the first match of pattern in text at or after start,
// or 0 (also for an empty pattern or text, or start past the end). Pattern
// positions: ? any byte, # a digit, ! a letter (also a byte above 127 that is
// one with bits 5 and 7 cleared), a backslash and the next character that
// character, any other character itself; a backslash at the end stands for
// itself. start < 1 throws RuntimeError{"MP"}. In utf-8 (charset.h) positions,
// start and the result count characters; "!" takes the Latin letters with
// accents too.
int findPattern(std::string_view pattern, std::string_view text, int start);

enum class ContainsKind { All, Any };  // "CTALL" and "CTANY"

// The contains tests: patterns are stored upper-case; the field is upper-cased
// here. All: every pattern found; Any: at least one.
bool containsTest(ContainsKind kind, std::span<const std::string> patterns, std::string_view field);

}  // namespace korvinex
