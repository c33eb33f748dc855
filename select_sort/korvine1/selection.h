// Record selection by a field test or by record position: the answers of the
// job, the value or record-number list they name, and the test of one record.
// The interactive kind is decided by the review (review.h), not here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/record.h"

namespace korvinex::korvine1 {

struct SelectionCriteria {
  char kind = 0;           // 'F' field test, 'I' interactive, 'R' record position, 0 none
  char sense = 'I';        // 'I': passing records are included; 'E': excluded
  int field = 0;           // comparison field, from 1
  char basis = 'C';        // 'C' character or 'N' numeric comparison
  std::string comparator;  // EQ GT GE LT LE BT LS CTALL CTANY RR
  std::string value;       // one-value comparators, basis C
  int valueLength = 0;
  double numericValue = 0;
  std::string lower, upper;  // BT limits as typed
  int lowerLength = 0, upperLength = 0;
  int32_t rangeFirst = 0, rangeLast = 0;  // RR
  char listKind = 0;                      // LS: 'F' field values, 'R' record numbers
  std::vector<std::string> patterns;      // CTALL, CTANY (upper case)
};

// A field-value list arranged for lookup: by first character (basis C) or by
// number (basis N), equal ones kept in the order entered.
struct ValueList {
  std::vector<std::string> texts;  // upper case
  std::vector<double> numbers;     // basis N: the value of each text
};

// Builds the arranged list from the values as read (any case). The result
// is exactly that of the exchange passes over neighbours the list was always
// arranged with.
ValueList arrangeValueList(std::vector<std::string> values, char basis);

// True when the list holds the field (upper case) or its number. From 50
// values on, only the half the middle value points to is searched.
bool valueListHolds(const ValueList& list, char basis, const std::string& upperField,
                    double fieldNumber);

// The record-number list, consumed in the order entered: a record passes
// when its number is the one at the pointer, which then moves on. So a value
// not above an earlier one is never reached.
struct RecordList {
  std::vector<int32_t> numbers;
  size_t next = 0;
  bool passes(int32_t recordNumber);
};

// What a selection needs besides the answers.
struct SelectionLists {
  ValueList values;
  RecordList records;
};

// The text of field k (from 1), or an empty text for a field the record
// lacks (a field number beyond the job's fields).
const std::string& fieldText(const Record& record, int k);

// True when the record passes the test (before the sense is applied).
// recordNumber counts from 1 over both input files.
bool passesTest(const SelectionCriteria& criteria, SelectionLists& lists, const Record& record,
                int32_t recordNumber);

// The sense turns a test result into inclusion.
inline bool isIncluded(const SelectionCriteria& criteria, bool passed) {
  return criteria.sense == 'E' ? !passed : passed;
}

}  // namespace korvinex::korvine1
