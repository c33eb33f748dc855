// The comparators of a field test, as the hand-off (item 14) and the key
// index searches spell them, and the one rule of the order comparators: a
// three-way order of the field against the value passes EQ, GT, GE, LT or
// LE (BT is GE of the lower limit and LE of the upper). Text and numbers share it; a numeric order
// that is unordered passes none.
#pragma once

#include <compare>
#include <string_view>

namespace korvinex {

enum class Comparator { None, EQ, GT, GE, LT, LE, BT, CTALL, CTANY, LS, RR };

// The comparator a code names (upper case as stored), None for any other.
Comparator comparatorOf(std::string_view code);

// True for EQ, GT, GE, LT, LE: the comparators of one value.
bool isOneValueComparator(Comparator comparator);

// Whether the order of the field against the value passes the one-value
// comparator (false for every other).
bool holds(Comparator comparator, std::partial_ordering order);
inline bool holds(Comparator comparator, int order) { return holds(comparator, order <=> 0); }

}  // namespace korvinex
