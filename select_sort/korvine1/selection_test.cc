/*
 * Puts hand-made criteria through passesTest and isIncluded, and value lists through
 * arrangeValueList and valueListHolds, and holds the answers against expected results. Small
 * builders fill a SelectionCriteria for one family of comparators, and passes places a field text
 * where those criteria look for it. The arranging is compared with a plain version of the exchange
 * passes, so the order of equal values matters as much as the sorting. In the record-number list
 * test one SelectionLists must serve a whole run of records, because its pointer moves on with
 * each match.
 */
#include "select_sort/korvine1/selection.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "common/number_text.h"
#include "common/text_order.h"

namespace korvinex::korvine1 {
namespace {

// Builds a one-value test on field 2. valueLength is taken from the text as typed under either
// basis, even where the text itself is not passed on.
SelectionCriteria oneValue(const std::string& comparator, const std::string& value,
                           char basis = 'C') {
  SelectionCriteria s;
  s.kind = 'F';
  s.field = 2;
  s.basis = basis;
  s.comparator = comparator;
  // Under basis N the text is withheld, so the number has to decide: 12.50 equals a field of 12.5
  // although the two texts differ.
  s.value = basis == 'C' ? value : "";
  s.valueLength = static_cast<int>(value.size());
  s.numericValue = valueOfText(value);
  return s;
}

// Builds a BT test from the limits as typed. No number is set even for basis N, so numeric limits
// have to be worked out from these texts.
SelectionCriteria between(const std::string& lower, const std::string& upper, char basis = 'C') {
  SelectionCriteria s;
  s.kind = 'F';
  s.field = 2;
  s.basis = basis;
  s.comparator = "BT";
  s.lower = lower;
  s.upper = upper;
  s.lowerLength = static_cast<int>(lower.size());
  s.upperLength = static_cast<int>(upper.size());
  return s;
}

// The patterns go in unchanged, so callers must write them in upper case, as the criteria expect.
SelectionCriteria contains(const std::string& comparator, std::vector<std::string> patterns) {
  SelectionCriteria s;
  s.kind = 'F';
  s.field = 2;
  s.comparator = comparator;
  s.patterns = std::move(patterns);
  return s;
}

// The lists are new on each call, so no list position carries over between cases. The text under
// test stands second in the record to match field 2 of the builders.
bool passes(const SelectionCriteria& criteria, const std::string& field) {
  SelectionLists lists;
  return passesTest(criteria, lists, Record{"x", field, "1"}, 1);
}

TEST(SelectionTests, FieldTests) {
  struct Case {
    SelectionCriteria criteria;
    std::string field;
    bool passes;
  };
  // BT takes in both limits: Dunn is cut to D, equals the upper limit and passes, and 10 passes
  // against 10 to 20.
  const std::vector<Case> cases = {
      // The field is cut to the value's length: Miller is M, not above M.
      {oneValue("GT", "M"), "Miller", false},
      {oneValue("GT", "M"), "Nash", true},
      {oneValue("GE", "M"), "Miller", true},
      {oneValue("LT", "M"), "Lee", true},
      {oneValue("LT", "M"), "Miller", false},
      {oneValue("LE", "MI"), "miller", true},
      {oneValue("LE", "MI"), "Mo", false},
      // A shorter field is filled with '#', which orders below letters.
      {oneValue("LT", "AB"), "A", true},
      {oneValue("GE", "AB"), "A", false},
      // EQ takes the whole field, either case, no trimming.
      {oneValue("EQ", "SMITH"), "smith", true},
      {oneValue("EQ", "SMITH"), "SMITH ", false},
      {oneValue("EQ", ""), "", true},
      {oneValue("EQ", ""), " ", false},
      {between("B", "D"), "Baker", true},
      {between("B", "D"), "Dunn", true},
      {between("B", "D"), "Evans", false},
      {between("B", "D"), "", false},  // one '#', below B
      {between("BA", "BE"), "Bb", true},
      // Numeric basis: the field's value against the number.
      {oneValue("GT", "500", 'N'), "500.5", true},
      {oneValue("GT", "500", 'N'), "500", false},
      {oneValue("EQ", "12.50", 'N'), "12.5", true},
      {oneValue("LT", "0", 'N'), "-3", true},
      {oneValue("LE", "10", 'N'), "abc", true},  // no digits: 0
      {oneValue("GE", "10", 'N'), "9", false},
      {between("10", "20", 'N'), "10", true},
      {between("10", "20", 'N'), "20.01", false},
      {contains("CTALL", {"SMI", "TH"}), "Smith", true},
      {contains("CTALL", {"SMI", "X"}), "Smith", false},
      {contains("CTANY", {"X", "ITH"}), "smith", true},
      {contains("CTANY", {"X", "Y"}), "smith", false},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(passes(cases[i].criteria, cases[i].field), cases[i].passes)
        << "case " << i << ": " << cases[i].criteria.comparator << " [" << cases[i].field << "]";
  }
}

TEST(SelectionTests, ContainsHasNoNumericForm) {
  SelectionCriteria s = contains("CTANY", {"1"});
  // The field does contain the pattern, so it is the change of basis alone that turns the result
  // to false.
  s.basis = 'N';
  EXPECT_FALSE(passes(s, "1"));
}

TEST(SelectionTests, SenseTurnsTheResultIntoInclusion) {
  SelectionCriteria include, exclude;
  include.sense = 'I';
  exclude.sense = 'E';
  EXPECT_TRUE(isIncluded(include, true));
  EXPECT_FALSE(isIncluded(include, false));
  EXPECT_FALSE(isIncluded(exclude, true));
  EXPECT_TRUE(isIncluded(exclude, false));
}

// Both ends belong to the range: with 3 to 5, records 2 and 6 are the nearest that fail. The lists
// stay empty because RR takes nothing from them.
TEST(SelectionTests, RecordRange) {
  SelectionCriteria s;
  s.kind = 'R';
  s.comparator = "RR";
  s.rangeFirst = 3;
  s.rangeLast = 5;
  SelectionLists lists;
  std::vector<int32_t> passed;
  for (int32_t n = 1; n <= 7; ++n) {
    if (passesTest(s, lists, Record{"a"}, n)) passed.push_back(n);
  }
  EXPECT_EQ(passed, (std::vector<int32_t>{3, 4, 5}));
}

// In the list 2, 2, 4 record 2 passes and moves the pointer to the second 2. No later record has
// that number, so the pointer stays there and record 4 fails too.
TEST(SelectionTests, RecordNumberListIsConsumedInOrder) {
  struct Case {
    std::vector<int32_t> list;
    std::vector<int32_t> passed;
  };
  const std::vector<Case> cases = {
      {{3, 5, 9}, {3, 5, 9}}, {{5, 3}, {5}},  // 3 is never reached again
      {{2, 2, 4}, {2}},       {{}, {}},      {{12}, {}},
  };
  for (const Case& c : cases) {
    SelectionCriteria s;
    s.kind = 'R';
    s.comparator = "LS";
    s.listKind = 'R';
    // Declared outside the record loop so that the pointer survives from record to record, and
    // inside the case loop so that each case starts at the head of its list.
    SelectionLists lists;
    lists.records.numbers = c.list;
    std::vector<int32_t> passed;
    for (int32_t n = 1; n <= 10; ++n) {
      if (passesTest(s, lists, Record{"a"}, n)) passed.push_back(n);
    }
    EXPECT_EQ(passed, c.passed);
  }
}

// The arranging as it was always done: exchange passes over neighbours,
// stopping early for long lists once they are in order.
std::vector<std::string> arrangedByExchanges(std::vector<std::string> v, char basis) {
  for (std::string& s : v) s = toUpper(s);
  // Basis C looks at the first character alone, so AB and AA count as equal. The comparison is
  // strict, so equal neighbours are not exchanged and keep the order in which they were entered.
  auto outOfOrder = [basis](const std::string& a, const std::string& b) {
    if (basis == 'N') return valueOfText(a) > valueOfText(b);
    return compareText(std::string_view(a).substr(0, 1), std::string_view(b).substr(0, 1)) > 0;
  };
  size_t n = v.size();
  for (size_t i = 1; i <= n; ++i) {
    // Written as k + 1 < n because n - 1 would wrap round for an empty list.
    for (size_t k = 0; k + 1 < n; ++k) {
      if (outOfOrder(v[k], v[k + 1])) std::swap(v[k], v[k + 1]);
    }
    // With 120 values the order is checked after passes 60, 80 and 90. Stopping there saves time
    // but cannot change the result, since further passes over an ordered list exchange nothing.
    if (n > 100 && (i == n / 2 || i == (n / 3) * 2 || i == (n / 4) * 3)) {
      bool ordered = true;
      for (size_t k = 0; k + 1 < n; ++k) ordered = ordered && !outOfOrder(v[k], v[k + 1]);
      if (ordered) break;
    }
  }
  return v;
}

TEST(SelectionTests, ArrangingMatchesTheExchangePasses) {
  std::mt19937 random(7);
  const std::string letters = "abcdeABCDE19 #";
  for (int round = 0; round < 40; ++round) {
    // The first 20 rounds use 0 to 39 values and the rest 100 to 299, so both sides of the
    // early-stop limit in arrangedByExchanges are reached.
    size_t n = round < 20 ? random() % 40 : 100 + random() % 200;
    std::vector<std::string> values;
    for (size_t i = 0; i < n; ++i) {
      std::string v;
      // Texts of 0 to 3 characters from so few letters give many equal first characters, which
      // would expose an arranging that does not keep the entered order.
      for (size_t len = random() % 4; len > 0; --len)
        v.push_back(letters[random() % letters.size()]);
      values.push_back(v);
    }
    for (char basis : {'C', 'N'}) {
      ValueList list = arrangeValueList(values, basis);
      EXPECT_EQ(list.texts, arrangedByExchanges(values, basis)) << "round " << round << basis;
    }
  }
}

TEST(SelectionTests, SixtyValuesAreAllFound) {
  // First letters both before and after the middle one, and repeats of the
  // middle letter on either side of it.
  std::vector<std::string> values;
  for (int i = 0; i < 60; ++i) {
    values.push_back(std::string(1, static_cast<char>('a' + i % 26)) + std::to_string(i));
  }
  for (char basis : {'C', 'N'}) {
    std::vector<std::string> entered = values;
    if (basis == 'N') {
      // 37 and 60 share no factor, so each number from 0 to 59 comes up once, in mixed order: 0,
      // 37, 14 and so on.
      for (int i = 0; i < 60; ++i) entered[static_cast<size_t>(i)] = std::to_string((i * 37) % 60);
    }
    ValueList list = arrangeValueList(entered, basis);
    SelectionCriteria s;
    s.kind = 'F';
    s.field = 1;
    s.basis = basis;
    s.comparator = "LS";
    s.listKind = 'F';
    SelectionLists lists{list, {}};
    for (const std::string& v : entered) {
      // Under basis C the values are entered in lower case while the arranged list holds upper
      // case, so a match depends on ignoring case.
      EXPECT_TRUE(passesTest(s, lists, Record{v}, 1)) << basis << ' ' << v;
      std::string lower = v;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      EXPECT_TRUE(passesTest(s, lists, Record{lower}, 1)) << basis << ' ' << lower;
    }
    // These are near misses: the numbers lie just outside 0 to 59, and 59.5 would match if its
    // fraction were dropped. Among the texts, a is only the start of listed values, and zz shares
    // just its first letter with some.
    const std::vector<std::string> absentOnes =
        basis == 'N' ? std::vector<std::string>{"61", "-1", "59.5"}
                     : std::vector<std::string>{"zz", "a", "", "a60", "61"};
    for (const std::string& absent : absentOnes) {
      EXPECT_FALSE(passesTest(s, lists, Record{absent}, 1)) << basis << ' ' << absent;
    }
  }
}

TEST(SelectionTests, ShortListIsSearchedWhole) {
  ValueList list = arrangeValueList({"smith", "Jones", "brown"}, 'C');
  EXPECT_EQ(list.texts, (std::vector<std::string>{"BROWN", "JONES", "SMITH"}));
  // This calls the lookup directly, so the field must already be in upper case. The whole text has
  // to match, which is why JONE fails, and an empty list does not hold even an empty field.
  EXPECT_TRUE(valueListHolds(list, 'C', "JONES", 0));
  EXPECT_FALSE(valueListHolds(list, 'C', "JONE", 0));
  EXPECT_FALSE(valueListHolds(ValueList{}, 'C', "", 0));
}

}  // namespace
}  // namespace korvinex::korvine1
