// Record selection by a field test or by record position, as the selection
// and the reports apply it: the answers of the job, the value or
// record-number list they name, and the test of one record. The interactive
// kind of the selection jobs is decided by their review, not here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/job_parameters.h"
#include "common/record.h"

namespace korvinex {

// What a shorter field is filled with before "LT", "GT", "GE", "LE" and "BT"
// compare it with a value of their length: the selection jobs fill with "#",
// which orders below digits and letters, as their keys are filled; the
// reports fill with blanks, so that a value typed with a trailing blank
// selects the field without it.
inline constexpr char kSelectionFill = '#';
inline constexpr char kReportFill = ' ';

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
  char fill = kSelectionFill;
};

// Appends the field upper-cased and cut or filled with the fill to width
// characters: the compared text of those tests, and the character part of a
// sort key.
void appendFitted(std::string& text, std::string_view field, int width, char fill);

// The criteria of the hand-off line (items 9 to 16, 23 to 29, 34 to 39),
// comparing with the given fill.
SelectionCriteria selectionCriteriaOf(const JobParameters& job, char fill);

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
// not above an earlier one is never reached. A report run starts again at
// the first number (restart).
struct RecordList {
  std::vector<int32_t> numbers;
  size_t next = 0;
  bool passes(int32_t recordNumber);
  void restart() { next = 0; }
};

// What a selection needs besides the answers.
struct SelectionLists {
  ValueList values;
  RecordList records;
};

// Reads and deletes the comparison-values file on channel 18: every item to
// its end, as typed, however many there are. An absent file gives an empty
// list.
std::vector<std::string> readComparisonValues(const std::string& name);

// The lists of an "LS" job from the values as read: field values arranged
// for lookup (with the two lines that say it may take a while), record
// numbers in the order entered.
SelectionLists prepareLists(const SelectionCriteria& criteria, std::vector<std::string> values);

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

}  // namespace korvinex
