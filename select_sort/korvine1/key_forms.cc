/*
 * Turns the text of sort fields, and the place of a record in the input, into the pieces of a sort
 * key. The date and numeric conversions work on one field alone, while the two counters step once
 * per record. Their skip() computes the state that many next() calls would leave, so a later block
 * of records can be numbered before the earlier ones are processed.
 */
#include "select_sort/korvine1/key_forms.h"

#include "common/number_text.h"

namespace korvinex::korvine1 {

KeyForm keyFormOf(std::string_view qualifier) {
  if (qualifier.empty()) return KeyForm::None;
  switch (qualifier.back()) {
    case 'L':
    case 'l':
      return KeyForm::LastName;
    case 'Z':
    case 'z':
      return KeyForm::Zip;
    case 'D':
    case 'd':
      return KeyForm::MonthFirstDate;
    case 'E':
    case 'e':
      return KeyForm::DayFirstDate;
    default:
      return KeyForm::None;
  }
}

// result must not be the string that field views, because it is cleared before the pieces are
// copied.
bool datePart(std::string_view field, bool dayFirst, std::string& result) {
  if (field.size() < 8) return false;
  std::string_view first = field.substr(0, 2);
  std::string_view second = field.substr(3, 2);
  std::string_view year = field.substr(field.size() - 2);
  result.clear();
  result.append(year);
  result.append(dayFirst ? second : first);
  result.append(dayFirst ? first : second);
  return true;
}

int TieCode::next() {
  ++code_;
  if (code_ == 100) code_ = 11;
  if (code_ % 10 == 0) ++code_;
  return code_;
}

void TieCode::skip(int32_t count) {
  // The 81 codes in turn: code 10*t + u is the ((t - 1) * 9 + u - 1)-th.
  constexpr int kCodes = 81;
  if (count <= 0) return;
  // The starting 10 lies outside the round, so the step to 11 is taken by itself.
  if (code_ == 10) {
    code_ = 11;
    --count;
  }
  // From 19 (index 8), one step gives index 9, which is code 21.
  const int at = ((code_ / 10 - 1) * 9 + code_ % 10 - 1 + count % kCodes) % kCodes;
  code_ = (at / 9 + 1) * 10 + at % 9 + 1;
}

std::string numericKeyText(std::string_view field, int tieCode) {
  double value = valueOfText(field);
  size_t point = field.find('.');
  size_t integerDigits = point == std::string_view::npos ? field.size() : point;
  // The limit also keeps the zero count below from wrapping. "250" gets 7 zeros, then the code:
  // .000000011 for 11.
  if (field.size() <= 11 && integerDigits <= 10) {
    std::string fraction = ".";
    fraction.append(10 - integerDigits, '0');
    fraction.push_back(static_cast<char>('0' + tieCode / 10));
    fraction.push_back(static_cast<char>('0' + tieCode % 10));
    value += valueOfText(fraction);
  }
  return numberText(value);
}

SequenceCounter::SequenceCounter(Order order)
    : order_(order),
      value_(order == Order::Descending  ? 9999
             : order == Order::Ascending ? 1000
                                         : 0) {}

int SequenceCounter::next() {
  if (order_ == Order::Ascending) {
    if (++value_ == 9999) value_ = 1000;
  } else if (order_ == Order::Descending) {
    if (--value_ == 1000) value_ = 9999;
  }
  return value_;
}

void SequenceCounter::skip(int32_t count) {
  // The 8999 values 1000..9998 (ascending) or 9999..1001 (descending) in turn.
  constexpr int kValues = 8999;
  if (count <= 0) return;
  if (order_ == Order::Ascending) {
    // From 9998, a skip of 2 gives 9000 % 8999 = 1, so 1001.
    value_ = 1000 + (value_ - 1000 + count % kValues) % kValues;
  } else if (order_ == Order::Descending) {
    value_ = 9999 - (9999 - value_ + count % kValues) % kValues;
  }
}

}  // namespace korvinex::korvine1
