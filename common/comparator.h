// The comparators of a field test, as the hand-off (item 14) and the key
// index searches spell them, and the one rule of the order comparators: a
// three-way order of the field against the value passes EQ, GT, GE, LT or
// LE (BT is GE of the lower limit and LE of the upper). Text and numbers
// share it; a numeric order that is unordered passes none. Inline: the
// selection and the searches ask it once per record.
#pragma once

#include <compare>
#include <string_view>

namespace korvinex {

enum class Comparator { None, EQ, GT, GE, LT, LE, BT, CTALL, CTANY, LS, RR };

// The comparator a code names (upper case as stored), None for any other.
constexpr Comparator comparatorOf(std::string_view code) {
  if (code.size() == 2) {
    const char second = code[1];
    switch (code[0]) {
      case 'E':
        return second == 'Q' ? Comparator::EQ : Comparator::None;
      case 'G':
        return second == 'T' ? Comparator::GT : second == 'E' ? Comparator::GE : Comparator::None;
      case 'L':
        return second == 'T'   ? Comparator::LT
               : second == 'E' ? Comparator::LE
               : second == 'S' ? Comparator::LS
                               : Comparator::None;
      case 'B':
        return second == 'T' ? Comparator::BT : Comparator::None;
      case 'R':
        return second == 'R' ? Comparator::RR : Comparator::None;
      default:
        return Comparator::None;
    }
  }
  if (code == "CTALL") return Comparator::CTALL;
  if (code == "CTANY") return Comparator::CTANY;
  return Comparator::None;
}

// True for EQ, GT, GE, LT, LE: the comparators of one value.
constexpr bool isOneValueComparator(Comparator comparator) {
  return comparator == Comparator::EQ || comparator == Comparator::GT ||
         comparator == Comparator::GE || comparator == Comparator::LT ||
         comparator == Comparator::LE;
}

// Whether the order of the field against the value passes the one-value
// comparator (false for every other).
constexpr bool holds(Comparator comparator, std::partial_ordering order) {
  switch (comparator) {
    case Comparator::EQ:
      return order == 0;
    case Comparator::GT:
      return order > 0;
    case Comparator::GE:
      return order >= 0;
    case Comparator::LT:
      return order < 0;
    case Comparator::LE:
      return order <= 0;
    default:
      return false;
  }
}
constexpr bool holds(Comparator comparator, int order) { return holds(comparator, order <=> 0); }

}  // namespace korvinex
