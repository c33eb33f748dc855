/*
 * Maps comparator codes to their enum values and decides whether a three-way order passes a
 * comparator. A code is looked up once by comparatorOf; its result then goes to holds with the
 * order of field against value.
 */
#include "common/comparator.h"

#include <array>
#include <utility>

namespace korvinex {

namespace {

// The length is written out, so a further code needs it raised too.
constexpr std::array<std::pair<std::string_view, Comparator>, 10> kCodes = {{
    {"EQ", Comparator::EQ},
    {"GT", Comparator::GT},
    {"GE", Comparator::GE},
    {"LT", Comparator::LT},
    {"LE", Comparator::LE},
    {"BT", Comparator::BT},
    {"CTALL", Comparator::CTALL},
    {"CTANY", Comparator::CTANY},
    {"LS", Comparator::LS},
    {"RR", Comparator::RR},
}};

}  // namespace

Comparator comparatorOf(std::string_view code) {
  for (const auto& [text, comparator] : kCodes)
    if (text == code) return comparator;
  // The match is exact, so "eq" or "EQ " ends here as well.
  return Comparator::None;
}

bool isOneValueComparator(Comparator comparator) {
  switch (comparator) {
    case Comparator::EQ:
    case Comparator::GT:
    case Comparator::GE:
    case Comparator::LT:
    case Comparator::LE:
      return true;
    default:
      return false;
  }
}

bool holds(Comparator comparator, std::partial_ordering order) {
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

}  // namespace korvinex
