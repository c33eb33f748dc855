/*
 * Decides whether a record passes the selection of a job. The job's answers become criteria, a
 * comparison-values file is read and turned into lists where one is used, and passesTest then
 * sends each record to a position, list, numeric or character test. Character tests work on
 * upper-cased text on both sides. The record-number list keeps its place between calls, so records
 * must be tested in rising order, once each.
 */
#include "common/selection.h"

#include <algorithm>
#include <string_view>

#include "common/comparator.h"
#include "common/console.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "common/record_file.h"
#include "common/text_order.h"

namespace korvinex {

namespace {

// An empty text gives an empty view, as substr accepts position 0 even there.
std::string_view firstCharacter(const std::string& text) {
  return std::string_view(text).substr(0, 1);
}

constexpr int kValuesChannel = 18;
constexpr const char* kArranging =
    "Your list of values is now being arranged to reduce comparison time.";
constexpr const char* kArrangingTime =
    "For the maximum of 300 items this could take about 5 minutes.";

char letterOf(const std::string& text) { return text.empty() ? 0 : text[0]; }

// The compared text of a field: upper case, cut or filled to n characters.
std::string comparedText(std::string_view field, int n, char fill) {
  std::string text;
  appendFitted(text, field, n, fill);
  return text;
}

// Each BT limit cuts the field to its own length. With limits "AB" and "C", the field "CAT" is
// compared as "CA" with the lower and as "C" with the upper, so it passes.
bool characterTest(const SelectionCriteria& criteria, const std::string& field) {
  const Comparator c = comparatorOf(criteria.comparator);
  switch (c) {
    case Comparator::BT:
      return holds(Comparator::GE,
                   compareText(comparedText(field, criteria.lowerLength, criteria.fill),
                               toUpper(criteria.lower))) &&
             holds(Comparator::LE,
                   compareText(comparedText(field, criteria.upperLength, criteria.fill),
                               toUpper(criteria.upper)));
    case Comparator::EQ:  // the whole field, neither cut nor filled
      return holds(c, compareText(toUpper(field), toUpper(criteria.value)));
    case Comparator::CTALL:
      return containsTest(ContainsKind::All, criteria.patterns, field);
    case Comparator::CTANY:
      return containsTest(ContainsKind::Any, criteria.patterns, field);
    default:
      return isOneValueComparator(c) &&
             holds(c, compareText(comparedText(field, criteria.valueLength, criteria.fill),
                                  toUpper(criteria.value)));
  }
}

// BT includes both limits: with 10 and 20, the values 10 and 20 pass.
bool numericTest(const SelectionCriteria& criteria, double value) {
  const Comparator c = comparatorOf(criteria.comparator);
  if (c == Comparator::BT) {
    return holds(Comparator::GE, value <=> valueOfText(criteria.lower)) &&
           holds(Comparator::LE, value <=> valueOfText(criteria.upper));
  }
  return holds(c, value <=> criteria.numericValue);  // the contains tests have no numeric form
}

}  // namespace

void appendFitted(std::string& text, std::string_view field, int width, char fill) {
  // A negative width would become a huge size_t below.
  if (width <= 0) return;
  std::string_view part = field.substr(0, static_cast<size_t>(width));
  for (char c : part) text.push_back(toUpper(c));
  // The part is never longer than the width, so the subtraction cannot wrap. "Ab" at width 4 with
  // fill "#" becomes "AB##".
  text.append(static_cast<size_t>(width) - part.size(), fill);
}

SelectionCriteria selectionCriteriaOf(const JobParameters& p, char fill) {
  SelectionCriteria s;
  s.kind = letterOf(p.selectionKind);
  // Letters count in upper case only, and an unknown one falls back: here to no selection, below
  // to including and to character comparison.
  if (s.kind != 'F' && s.kind != 'I' && s.kind != 'R') s.kind = 0;
  s.sense = letterOf(p.includeExclude) == 'E' ? 'E' : 'I';
  s.field = p.compareField;
  s.basis = letterOf(p.compareBasis) == 'N' ? 'N' : 'C';
  s.value = p.compareValue;
  // Upper case, because passesTest compares with "LS" and "RR" literally.
  s.comparator = toUpper(p.comparator);
  s.upper = p.upperLimit;
  s.lower = p.lowerLimit;
  s.valueLength = p.compareValueLength;
  s.numericValue = p.compareNumber;
  s.lowerLength = p.lowerLimitLength;
  s.upperLength = p.upperLimitLength;
  s.rangeFirst = p.rangeStart;
  s.rangeLast = p.rangeEnd;
  s.listKind = letterOf(p.listKind);
  for (int k = 0; k < p.patternCount && k < kContainsPatterns; ++k) {
    s.patterns.push_back(toUpper(p.patterns[static_cast<size_t>(k)]));
  }
  s.fill = fill;
  return s;
}

std::vector<std::string> readComparisonValues(const std::string& name) {
  std::vector<std::string> values;
  if (!openIfPresent(kValuesChannel, name, 0, 5)) return values;
  try {
    // The loop has no other way out than the exception at the end of the file. A different
    // exception leaves the function before deleteFile, so the file is then kept.
    for (;;) values.push_back(readItem(kValuesChannel));
  } catch (const EndOfFile&) {
  }
  deleteFile(kValuesChannel);
  return values;
}

SelectionLists prepareLists(const SelectionCriteria& criteria, std::vector<std::string> values) {
  SelectionLists lists;
  if (criteria.listKind == 'F') {
    PrintStatements& out = console().screen();
    for (const char* line : {kArranging, kArrangingTime}) {
      out.text(line);
      out.newLine();
    }
    lists.values = arrangeValueList(std::move(values), criteria.basis);
  } else if (criteria.listKind == 'R') {
    // The order is kept, not sorted, because RecordList walks through it. The cast drops a
    // fraction, so 12.7 becomes record 12.
    for (const std::string& v : values)
      lists.records.numbers.push_back(static_cast<int32_t>(valueOfText(v)));
  }
  return lists;
}

ValueList arrangeValueList(std::vector<std::string> values, char basis) {
  ValueList list;
  for (std::string& v : values) v = toUpper(v);
  if (basis == 'N') {
    std::vector<std::pair<double, std::string>> pairs;
    pairs.reserve(values.size());
    // std::move only casts here; the text is moved inside emplace_back, after valueOfText has read
    // it.
    for (std::string& v : values) pairs.emplace_back(valueOfText(v), std::move(v));
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Numbers and texts stay parallel: position i of both belongs to the same value.
    for (auto& [number, text] : pairs) {
      list.numbers.push_back(number);
      list.texts.push_back(std::move(text));
    }
  } else {
    // Only the first character counts: a stable sort on it is what the
    // exchange passes leave.
    std::stable_sort(values.begin(), values.end(), [](const std::string& a, const std::string& b) {
      return compareText(firstCharacter(a), firstCharacter(b)) < 0;
    });
    list.texts = std::move(values);
  }
  return list;
}

// Only the field argument of the chosen basis is read, so the caller may pass a dummy for the
// other. The list must come from arrangeValueList with the same basis, as the halving and the
// early stop rely on its order.
bool valueListHolds(const ValueList& list, char basis, const std::string& upperField,
                    double fieldNumber) {
  size_t n = list.texts.size();
  if (n == 0) return false;
  size_t lo = 1, hi = n;  // positions from 1
  // A single halving, then a scan. With 60 values the middle is position 30, and the scan covers 1
  // to 30 or 30 to 60.
  if (n >= 50) {
    size_t m = n / 2;
    if (basis == 'N') {
      double middle = list.numbers[m - 1];
      if (middle == fieldNumber) return true;
      if (fieldNumber < middle)
        hi = m;
      else
        lo = m;
    } else {
      const std::string& middle = list.texts[m - 1];
      if (upperField == middle) return true;
      // With equal first characters neither bound moves: such values keep their entered order and
      // may lie on both sides of the middle, so the whole list is scanned.
      int order = compareText(firstCharacter(upperField), firstCharacter(middle));
      if (order < 0)
        hi = m;
      else if (order > 0)
        lo = m;
    }
  }
  for (size_t i = lo; i <= hi; ++i) {
    if (basis == 'N') {
      if (list.numbers[i - 1] == fieldNumber) return true;
      // Numbers ascend, so no later one can match. Texts are ordered by first character only and
      // get no such stop.
      if (list.numbers[i - 1] > fieldNumber) return false;
    } else if (list.texts[i - 1] == upperField) {
      return true;
    }
  }
  return false;
}

const std::string& fieldText(const Record& record, int k) {
  // Static, so that the returned reference outlives the call. Otherwise it points into the record
  // and lives as long as that does.
  static const std::string kEmpty;
  return k >= 1 && k <= static_cast<int>(record.size()) ? record[static_cast<size_t>(k - 1)]
                                                        : kEmpty;
}

bool RecordList::passes(int32_t recordNumber) {
  if (next >= numbers.size()) return false;
  // The pointer waits at a number until that record comes. With 5, 3, 9, record 5 passes, then the
  // pointer stays at 3 and record 9 does not pass either.
  if (numbers[next] != recordNumber) return false;
  ++next;
  return true;
}

bool passesTest(const SelectionCriteria& criteria, SelectionLists& lists, const Record& record,
                int32_t recordNumber) {
  // Position tests come first, as they need no field. This one moves the list's pointer when it
  // succeeds, so asking twice about a record gives two different answers.
  if (criteria.comparator == "LS" && criteria.listKind == 'R')
    return lists.records.passes(recordNumber);
  // Both ends belong to the range; a first number above the last selects nothing.
  if (criteria.comparator == "RR")
    return criteria.rangeFirst <= recordNumber && recordNumber <= criteria.rangeLast;
  const std::string& field = fieldText(record, criteria.field);
  if (criteria.comparator == "LS" && criteria.listKind == 'F') {
    if (criteria.basis == 'N')
      return valueListHolds(lists.values, 'N', std::string(), valueOfText(field));
    return valueListHolds(lists.values, 'C', toUpper(field), 0);
  }
  if (criteria.basis == 'N') return numericTest(criteria, valueOfText(field));
  return characterTest(criteria, field);
}

}  // namespace korvinex
