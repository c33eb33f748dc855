// The parts of a field a sort key is built from: the last name of a full
// name, the ZIP of "City, State Zip", dates turned into YYMMDD, the tie
// fraction of numeric keys and the sequence counter. The character part of a
// key is fitted to its width with "#" (appendFitted, common/selection.h), so
// that every key of a job has the same length.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/field_parts.h"

namespace korvinex::korvine1 {

// Key form of a sort field, from the letter after its number.
enum class KeyForm { None, LastName, Zip, MonthFirstDate, DayFirstDate };

// 'L', 'Z', 'D', 'E' (either case); anything else (a digit, empty) is None.
KeyForm keyFormOf(std::string_view qualifier);

// Forms D and E: YYMMDD from characters 1-2, 4-5 and the last two. dayFirst
// reads the first pair as the day. Returns false (field untouched) for a
// field shorter than 8 characters; nothing else is examined.
bool datePart(std::string_view field, bool dayFirst, std::string& result);

// The tie codes 11-19, 21-29, ..., 91-99, over and over: no code holds a 0,
// so the code always shows in the key's last significant digits.
class TieCode {
 public:
  // Advances to the next record's code and returns it.
  int next();
  // Advances over count records, as count calls of next() do.
  void skip(int32_t count);

 private:
  int code_ = 10;
};

// The numeric key of a field: its value plus the code as the 11th and 12th
// significant digits when the field has at most 11 characters and at most 10
// before its point; written as number text.
std::string numericKeyText(std::string_view field, int tieCode);

// The 4-digit counter that keeps equal character keys in input order:
// ascending 1001..9998, 1000, 1001, ...; descending 9998..1001, 9999, ...;
// no order keeps it at 0.
class SequenceCounter {
 public:
  enum class Order { None, Ascending, Descending };
  explicit SequenceCounter(Order order);
  // Advances to the next record's value and returns it.
  int next();
  // Advances over count records, as count calls of next() do.
  void skip(int32_t count);

 private:
  Order order_;
  int value_;
};

}  // namespace korvinex::korvine1
