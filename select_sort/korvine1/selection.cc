/*
 * Decides whether a record meets the selection criteria, by its number, by a list or by comparing
 * one field as text or as a number. passesTest picks the test from the comparator, the list kind
 * and the basis. A value list must first go through arrangeValueList, and valueListHolds must then
 * get the same basis, because numbers are filled only for 'N'. A record list keeps its position
 * between calls, so records have to be tested in ascending order.
 */
#include "select_sort/korvine1/selection.h"

#include <algorithm>
#include <string_view>

#include "common/number_text.h"
#include "common/text_order.h"
#include "select_sort/korvine1/key_forms.h"

namespace korvinex::korvine1 {

namespace {

std::string_view firstCharacter(const std::string& text) {
  return std::string_view(text).substr(0, 1);
}

// The compared text of a field: cut or filled to n characters as a key
// field is.
std::string fitted(std::string_view field, int n) {
  std::string text;
  appendFitted(text, field, n);
  return text;
}

bool characterTest(const SelectionCriteria& criteria, const std::string& field) {
  const std::string& c = criteria.comparator;
  if (c == "BT") {
    return compareText(fitted(field, criteria.lowerLength), toUpper(criteria.lower)) >= 0 &&
           compareText(fitted(field, criteria.upperLength), toUpper(criteria.upper)) <= 0;
  }
  // The whole field must match here, while the order tests below first fit it to valueLength. With
  // value "SMITH" and length 5, "SMITHSON" fails EQ but passes GE and LE, since it is cut to
  // "SMITH".
  if (c == "EQ") return compareText(toUpper(field), toUpper(criteria.value)) == 0;
  if (c == "CTALL") return containsTest(ContainsKind::All, criteria.patterns, field);
  if (c == "CTANY") return containsTest(ContainsKind::Any, criteria.patterns, field);
  int order = compareText(fitted(field, criteria.valueLength), toUpper(criteria.value));
  if (c == "LT") return order < 0;
  if (c == "GT") return order > 0;
  if (c == "GE") return order >= 0;
  if (c == "LE") return order <= 0;
  return false;
}

bool numericTest(const SelectionCriteria& criteria, double value) {
  const std::string& c = criteria.comparator;
  if (c == "LT") return value < criteria.numericValue;
  if (c == "GT") return value > criteria.numericValue;
  if (c == "EQ") return value == criteria.numericValue;
  if (c == "GE") return value >= criteria.numericValue;
  if (c == "LE") return value <= criteria.numericValue;
  if (c == "BT")
    return valueOfText(criteria.lower) <= value && value <= valueOfText(criteria.upper);
  return false;  // the contains tests have no numeric form
}

}  // namespace

ValueList arrangeValueList(std::vector<std::string> values, char basis) {
  ValueList list;
  for (std::string& v : values) v = toUpper(v);
  if (basis == 'N') {
    std::vector<std::pair<double, std::string>> pairs;
    pairs.reserve(values.size());
    // std::move is only a cast here: the text is taken inside emplace_back, after valueOfText has
    // read it.
    for (std::string& v : values) pairs.emplace_back(valueOfText(v), std::move(v));
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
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

bool valueListHolds(const ValueList& list, char basis, const std::string& upperField,
                    double fieldNumber) {
  size_t n = list.texts.size();
  if (n == 0) return false;
  size_t lo = 1, hi = n;  // positions from 1
  // A long list is halved once, then scanned. With 60 values the middle is position 30, so a
  // larger number is looked for in 30 to 60.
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
      // Equal first characters leave the range whole: texts sharing one are not ordered among
      // themselves, so the match may lie on either side of the middle.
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
      // Numbers ascend, so the scan can stop here; texts have no such stop.
      if (list.numbers[i - 1] > fieldNumber) return false;
    } else if (list.texts[i - 1] == upperField) {
      return true;
    }
  }
  return false;
}

// k counts from 1. A field outside the record reads as empty text; the static string keeps the
// returned reference valid.
const std::string& fieldText(const Record& record, int k) {
  static const std::string kEmpty;
  return k >= 1 && k <= static_cast<int>(record.size()) ? record[static_cast<size_t>(k - 1)]
                                                        : kEmpty;
}

// Only the number at next is compared, so numbers must be strictly ascending. With 3 and 7 listed,
// record 3 passes and moves next to 7; asking about 3 again gives false.
bool RecordList::passes(int32_t recordNumber) {
  if (next >= numbers.size()) return false;
  if (numbers[next] != recordNumber) return false;
  ++next;
  return true;
}

bool passesTest(const SelectionCriteria& criteria, SelectionLists& lists, const Record& record,
                int32_t recordNumber) {
  if (criteria.comparator == "LS" && criteria.listKind == 'R')
    return lists.records.passes(recordNumber);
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

}  // namespace korvinex::korvine1
