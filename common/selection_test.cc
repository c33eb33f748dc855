/*
 * Checks the record tests with hand-made criteria, and the list arrangement against a slower
 * model. The builders fill SelectionCriteria directly for field 2; passes puts the field text
 * there in a three-field record and runs passesTest with the fill asked for. List tests arrange
 * their values or set the record numbers themselves, then call passesTest record after record on
 * the same lists. Random input has a fixed seed, so a failing round comes back on the next run.
 */
#include "common/selection.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "common/number_text.h"
#include "common/record_file.h"
#include "common/testing/test_support.h"
#include "common/text_order.h"

namespace korvinex {
namespace {

// The length counts trailing blanks as typed, so "SMITH " gives 6. With basis N the text is left
// empty and only numericValue can decide.
SelectionCriteria oneValue(const std::string& comparator, const std::string& value,
                           char basis = 'C') {
  SelectionCriteria s;
  s.kind = 'F';
  s.field = 2;
  s.basis = basis;
  s.comparator = comparator;
  s.value = basis == 'C' ? value : "";
  s.valueLength = static_cast<int>(value.size());
  s.numericValue = valueOfText(value);
  return s;
}

SelectionCriteria between(const std::string& lower, const std::string& upper, char basis = 'C') {
  SelectionCriteria s;
  s.kind = 'F';
  s.field = 2;
  s.basis = basis;
  s.comparator = "BT";
  // The limits stay text for basis N too, since numericTest converts them itself.
  s.lower = lower;
  s.upper = upper;
  s.lowerLength = static_cast<int>(lower.size());
  s.upperLength = static_cast<int>(upper.size());
  return s;
}

SelectionCriteria contains(const std::string& comparator, std::vector<std::string> patterns) {
  SelectionCriteria s;
  s.kind = 'F';
  s.field = 2;
  s.comparator = comparator;
  // selectionCriteriaOf is bypassed, so callers must give the patterns in capitals as it would
  // leave them.
  s.patterns = std::move(patterns);
  return s;
}

// criteria is a copy, so setting the fill leaves the table entry unchanged for the second run with
// the other fill.
bool passes(SelectionCriteria criteria, const std::string& field, char fill = kSelectionFill) {
  criteria.fill = fill;
  SelectionLists lists;
  return passesTest(criteria, lists, Record{"x", field, "1"}, 1);
}

TEST(SelectionTests, FieldTests) {
  struct Case {
    SelectionCriteria criteria;
    std::string field;
    bool withHashes;  // the selection jobs' fill
    bool withBlanks;  // the reports' fill
  };
  // Where the two columns differ, a fill meets a typed blank: against "A " the field A becomes
  // "A#", which is above it, or "A ", which is equal. So GT passes with # only, and LE "SMITH "
  // with blanks only.
  const std::vector<Case> cases = {
      // The field is cut to the value's length: Miller is M, not above M.
      {oneValue("GT", "M"), "Miller", false, false},
      {oneValue("GT", "M"), "Nash", true, true},
      {oneValue("GE", "M"), "Miller", true, true},
      {oneValue("LT", "M"), "Lee", true, true},
      {oneValue("LT", "M"), "Miller", false, false},
      {oneValue("LT", "M"), "miller", false, false},  // compared in capitals
      {oneValue("LE", "MI"), "miller", true, true},
      {oneValue("LE", "MI"), "Mo", false, false},
      // A shorter field is filled: "#" and a blank both order below letters,
      // but only a blank equals a typed trailing blank.
      {oneValue("LT", "AB"), "A", true, true},
      {oneValue("GE", "AB"), "A", false, false},
      {oneValue("LE", "SMITH "), "SMITH", false, true},
      {oneValue("GT", "A "), "A", true, false},
      {oneValue("LT", "M"), "", true, true},
      // EQ takes the whole field, either case, no fill and no trimming.
      {oneValue("EQ", "SMITH"), "smith", true, true},
      {oneValue("EQ", "SMITH"), "SMITH ", false, false},
      {oneValue("EQ", "ABC"), "ABC ", false, false},
      {oneValue("EQ", ""), "", true, true},
      {oneValue("EQ", ""), " ", false, false},
      {between("B", "D"), "Baker", true, true},
      {between("B", "D"), "Dunn", true, true},
      {between("B", "D"), "Evans", false, false},
      {between("B", "D"), "", false, false},  // one fill character, below B
      {between("BA", "BE"), "Bb", true, true},
      {between("B", "SMITH "), "SMITH", false, true},
      // Numeric basis: the field's value against the number.
      {oneValue("GT", "500", 'N'), "500.5", true, true},
      {oneValue("GT", "500", 'N'), "500", false, false},
      {oneValue("EQ", "12.50", 'N'), "12.5", true, true},
      {oneValue("LT", "0", 'N'), "-3", true, true},
      {oneValue("LE", "10", 'N'), "abc", true, true},  // no digits: 0
      {oneValue("GE", "10", 'N'), "9", false, false},
      {between("10", "20", 'N'), "10", true, true},
      {between("10", "20", 'N'), "20.01", false, false},
      {contains("CTALL", {"SMI", "TH"}), "Smith", true, true},
      {contains("CTALL", {"SMI", "X"}), "Smith", false, false},
      {contains("CTANY", {"X", "ITH"}), "smith", true, true},
      {contains("CTANY", {"X", "Y"}), "smith", false, false},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(passes(c.criteria, c.field, kSelectionFill), c.withHashes)
        << "case " << i << ": " << c.criteria.comparator << " [" << c.field << "] filled with #";
    EXPECT_EQ(passes(c.criteria, c.field, kReportFill), c.withBlanks)
        << "case " << i << ": " << c.criteria.comparator << " [" << c.field
        << "] filled with blanks";
  }
}

TEST(SelectionTests, FittedTextIsUpperCaseInItsWidth) {
  // text is not cleared between calls, so each one also shows that what stood before it is kept.
  std::string text;
  appendFitted(text, "Smith", 8, '#');
  EXPECT_EQ(text, "SMITH###");
  appendFitted(text, "Johnson", 3, '#');
  EXPECT_EQ(text, "SMITH###JOH");
  appendFitted(text, "ab", 4, ' ');
  EXPECT_EQ(text, "SMITH###JOHAB  ");
  appendFitted(text, "x", 0, ' ');
  EXPECT_EQ(text, "SMITH###JOHAB  ");
}

TEST(SelectionTests, ContainsHasNoNumericForm) {
  SelectionCriteria s = contains("CTANY", {"1"});
  // The field holds the pattern and would pass as characters; basis N sends it to numericTest,
  // which has no branch for CTANY and returns false.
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

TEST(SelectionTests, RecordRange) {
  SelectionCriteria s;
  s.kind = 'R';
  s.comparator = "RR";
  s.rangeFirst = 3;
  s.rangeLast = 5;
  SelectionLists lists;
  std::vector<int32_t> passed;
  // The run goes past both limits, so it shows that 3 and 5 are included while 2 and 6 are not.
  // The range test reads no field.
  for (int32_t n = 1; n <= 7; ++n) {
    if (passesTest(s, lists, Record{"a"}, n)) passed.push_back(n);
  }
  EXPECT_EQ(passed, (std::vector<int32_t>{3, 4, 5}));
}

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
    // New lists for each case start the pointer at the first number again.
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
  // Only a strictly greater neighbour is exchanged, so equal ones keep their order; that is why a
  // stable sort can match it.
  auto outOfOrder = [basis](const std::string& a, const std::string& b) {
    if (basis == 'N') return valueOfText(a) > valueOfText(b);
    return compareText(std::string_view(a).substr(0, 1), std::string_view(b).substr(0, 1)) > 0;
  };
  size_t n = v.size();
  for (size_t i = 1; i <= n; ++i) {
    for (size_t k = 0; k + 1 < n; ++k) {
      if (outOfOrder(v[k], v[k + 1])) std::swap(v[k], v[k + 1]);
    }
    // Whole division puts the checks for 101 values after passes 50, 66 and 75. Stopping there
    // does not change the result, since passes over an ordered list exchange nothing.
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
  // Few letters in both cases give many equal first characters with different tails, so a change
  // in the order of equals shows.
  const std::string letters = "abcdeABCDE19 #";
  for (int round = 0; round < 40; ++round) {
    // Twenty short rounds, where an empty list is possible, then twenty of 100 to 299 values,
    // where the model's early stop comes into play above 100.
    size_t n = round < 20 ? random() % 40 : 100 + random() % 200;
    std::vector<std::string> values;
    for (size_t i = 0; i < n; ++i) {
      std::string v;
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
  // The values run from a0 and b1 to h59. Arranged, position 30 is K36 and K10 stands at 29, so
  // K10 would be lost if an equal first letter kept only the upper half.
  for (int i = 0; i < 60; ++i) {
    values.push_back(std::string(1, static_cast<char>('a' + i % 26)) + std::to_string(i));
  }
  for (char basis : {'C', 'N'}) {
    std::vector<std::string> entered = values;
    if (basis == 'N') {
      // 37 and 60 share no factor, so this gives each number from 0 to 59 once, out of order: 0,
      // 37, 14, 51 and so on.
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
      EXPECT_TRUE(passesTest(s, lists, Record{v}, 1)) << basis << ' ' << v;
      // The list is in capitals, so a small-letter field is found only because passesTest raises
      // it first.
      std::string lower = v;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      EXPECT_TRUE(passesTest(s, lists, Record{lower}, 1)) << basis << ' ' << lower;
    }
    // The numbers lie below 0 or above 59. The texts include a, the start of A0, and a60, whose
    // letter is in the list: only a whole equal text counts.
    const std::vector<std::string> absentOnes =
        basis == 'N' ? std::vector<std::string>{"61", "-1", "59.5"}
                     : std::vector<std::string>{"zz", "a", "", "a60", "61"};
    for (const std::string& absent : absentOnes) {
      EXPECT_FALSE(passesTest(s, lists, Record{absent}, 1)) << basis << ' ' << absent;
    }
  }
}

TEST(SelectionTests, ShortListIsSearchedWhole) {
  // Three values are below the 50 from which a half is left out, so JONES is looked for in the
  // whole list.
  ValueList list = arrangeValueList({"smith", "Jones", "brown"}, 'C');
  EXPECT_EQ(list.texts, (std::vector<std::string>{"BROWN", "JONES", "SMITH"}));
  EXPECT_TRUE(valueListHolds(list, 'C', "JONES", 0));
  EXPECT_FALSE(valueListHolds(list, 'C', "JONE", 0));
  EXPECT_FALSE(valueListHolds(ValueList{}, 'C', "", 0));
}

TEST(SelectionTests, TheComparisonValuesAreReadWholeAndDeleted) {
  korvinex::testing::ScratchDirectory scratch;
  std::string file;
  for (int i = 1; i <= 400; ++i) file += "\"v" + std::to_string(i) + "\"\r\n";
  korvinex::testing::writeHostFile("ZXYXCOMX.$$$", file);
  std::vector<std::string> values = readComparisonValues("ZXYXCOMX.$$$");
  ASSERT_EQ(values.size(), 400u);  // beyond the 305 the lists once had room for
  // The small v shows that reading keeps the case; capitals come later, with arrangeValueList.
  EXPECT_EQ(values.back(), "v400");
  EXPECT_EQ(fileSizeKb("ZXYXCOMX.$$$"), 0);
  EXPECT_TRUE(readComparisonValues("ZXYXCOMX.$$$").empty());  // absent: an empty list
}

TEST(SelectionTests, CriteriaOfTheHandOffLine) {
  JobParameters job;
  job.selectionKind = "R";
  job.includeExclude = "E";
  job.comparator = "ls";
  job.listKind = "R";
  job.patternCount = 2;
  // The x lies past patternCount and must not reach the criteria, though it is not empty.
  job.patterns = {"smi", "th", "x", "", ""};
  SelectionCriteria s = selectionCriteriaOf(job, kReportFill);
  EXPECT_EQ(s.kind, 'R');
  EXPECT_EQ(s.sense, 'E');
  EXPECT_EQ(s.comparator, "LS");
  EXPECT_EQ(s.listKind, 'R');
  EXPECT_EQ(s.patterns, (std::vector<std::string>{"SMI", "TH"}));
  EXPECT_EQ(s.fill, ' ');
  job.selectionKind = "X";
  EXPECT_EQ(selectionCriteriaOf(job, kSelectionFill).kind, 0);
}

}  // namespace
}  // namespace korvinex
