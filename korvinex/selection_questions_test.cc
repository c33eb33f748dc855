#include "korvinex/selection_questions.h"

#include <gtest/gtest.h>

#include <string>

#include "common/errors.h"
#include "common/testing/scripted_console.h"
#include "korvinex/value_list.h"

namespace korvinex::main_program {
namespace {

using testing::readHostFile;
using testing::ScratchDirectory;
using testing::ScriptedConsole;

Session selectionSession(const char* option) {
  Session session;
  session.job.option = option;
  session.job.fieldCount = 4;
  session.job.recordCount = 10;
  session.job.outputFile = "OUT.TXT";
  return session;
}

TEST(SelectionEntry, OneValueAndBetween) {
  struct Case {
    const char* option;
    const char* keys;
    const char* comparator;
    const char* value;
    int32_t length;
    double number;
  } cases[] = {
      // an empty value tests for an empty field
      {"2", "F3\rCIEQ\r", "EQ", "", 0, 0},
      // numeric basis: the number, and the length as typed; CL is not offered
      {"2", "F4\rNECLGE12.50\r", "GE", "", 5, 12.5},
      // the two keys are upper-cased; ESC only makes the code invalid
      {"3", "F1\rCI\x1bxlt Smith\r", "LT", " Smith", 6, 0},
      // option 4 offers no interactive review
      {"4", "IF2\rNIle1000\r", "LE", "", 4, 1000},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    ScriptedConsole screen(c.keys);
    Session session = selectionSession(c.option);
    askSelection(session);
    const JobParameters& job = session.job;
    EXPECT_EQ(job.selectionKind, "F") << c.keys;
    EXPECT_EQ(job.comparator, c.comparator) << c.keys;
    EXPECT_EQ(job.compareValue, c.value) << c.keys;
    EXPECT_EQ(job.compareValueLength, c.length) << c.keys;
    EXPECT_EQ(job.compareNumber, c.number) << c.keys;
    // Option 2 keys its work on the comparison field.
    EXPECT_EQ(job.sortField, std::string(c.option) == "2" ? job.compareField : 0) << c.keys;
  }

  ScratchDirectory dir;
  ScriptedConsole screen("F2\rCEBTZ\rA\r");
  Session session = selectionSession("2");
  askSelection(session);
  EXPECT_EQ(session.job.lowerLimit, "Z");  // the order of the limits is not tested
  EXPECT_EQ(session.job.upperLimit, "A");
  EXPECT_EQ(session.job.includeExclude, "E");
}

TEST(SelectionEntry, AnExtendedKeyIsNoPartOfAComparator) {
  ScratchDirectory dir;
  // Insert comes as the scan code of R, Delete as that of S.
  ScriptedConsole screen(
      std::string("RIR\0R"
                  "L\0S"
                  "RR2\r4\r",
                  14));
  Session session = selectionSession("2");
  askSelection(session);
  EXPECT_EQ(session.job.comparator, "RR");
  EXPECT_EQ(session.job.rangeStart, 2);
  EXPECT_EQ(session.job.rangeEnd, 4);
  EXPECT_EQ(screen.bells(), 2);
}

TEST(SelectionEntry, ACharacterBeyondAsciiIsNoLetterOfAComparator) {
  testing::CharsetInUse utf8(Charset::Utf8);
  ScratchDirectory dir;
  // U+0145 (Ņ) as a key must not pass for the "E" of "EQ"; a value typed in
  // UTF-8 is stored as its bytes.
  ScriptedConsole screen("F1\rCI\xC5\x85QEQJos\xC3\xA9\r");
  Session session = selectionSession("2");
  askSelection(session);
  EXPECT_EQ(session.job.comparator, "EQ");
  EXPECT_EQ(session.job.compareValue, "Jos\xC3\xA9");
  EXPECT_EQ(screen.bells(), 1);
}

TEST(SelectionEntry, ContainsPatterns) {
  ScratchDirectory dir;
  // an empty first pattern starts the entry again; five end it
  ScriptedConsole screen("F1\rCICA\ra\rb?\rc\\?\rd\re\r");
  Session session = selectionSession("3");
  askSelection(session);
  EXPECT_EQ(session.job.comparator, "CTANY");
  EXPECT_EQ(session.job.patternCount, 5);
  EXPECT_EQ(session.job.patterns[0], "A");
  EXPECT_EQ(session.job.patterns[2], "C\\?");
  EXPECT_EQ(session.job.patterns[4], "E");
}

TEST(SelectionEntry, RangeOfRecordPositions) {
  ScratchDirectory dir;
  // 11 is above the 10 records and 0 below 1; an end before the start asks both again
  ScriptedConsole screen("RIRR11\r0\r3\r2\r3\r3\r");
  Session session = selectionSession("2");
  askSelection(session);
  EXPECT_EQ(session.job.comparator, "RR");
  EXPECT_EQ(session.job.compareField, 0);
  EXPECT_EQ(session.job.rangeStart, 3);
  EXPECT_EQ(session.job.rangeEnd, 3);
}

TEST(SelectionEntry, ListsEndAtTheirMaximum) {
  for (const bool records : {true, false}) {
    ScratchDirectory dir;
    std::string keys = records ? "RILS" : "F1\rCILS";
    const int maximum = records ? kMaxRecordNumbers : kMaxFieldValues;
    std::string expected;
    for (int i = 1; i <= maximum; ++i) {
      keys += std::to_string(i) + "\r";
      expected += "\"" + std::to_string(i) + "\"\r\n";
    }
    keys += "N";  // no review: item maximum + 1 is never asked
    ScriptedConsole screen(keys);
    Session session = selectionSession("4");
    askSelection(session);
    EXPECT_EQ(session.job.listKind, records ? "R" : "F");
    EXPECT_EQ(readHostFile(std::string(kComparisonValuesFile)), expected);
  }
}

// A double quote would end a quoted item early and shift every later item of
// the hand-off line or the value list: such texts are asked again.
TEST(SelectionEntry, TextsWithADoubleQuoteAreAskedAgain) {
  {
    ScratchDirectory dir;
    ScriptedConsole screen("F1\rCIEQ5\" PIPE, X\r5 PIPE\r");
    Session session = selectionSession("2");
    askSelection(session);
    EXPECT_EQ(session.job.compareValue, "5 PIPE");
    EXPECT_EQ(session.job.compareValueLength, 6);
  }
  {
    ScratchDirectory dir;
    ScriptedConsole screen("F1\rCIBT\"\rA\rB\",\rB\r");
    Session session = selectionSession("2");
    askSelection(session);
    EXPECT_EQ(session.job.lowerLimit, "A");
    EXPECT_EQ(session.job.upperLimit, "B");
  }
  {
    ScratchDirectory dir;
    ScriptedConsole screen("F1\rCICL\"a\rb\r\r");
    Session session = selectionSession("2");
    askSelection(session);
    EXPECT_EQ(session.job.patternCount, 1);
    EXPECT_EQ(session.job.patterns[0], "B");
  }
  {
    ScratchDirectory dir;
    // at entry and in the review
    ScriptedConsole screen("F1\rCILSx\"y\rxy\r\rYz\"\rz\rN");
    Session session = selectionSession("2");
    askSelection(session);
    EXPECT_EQ(readHostFile(std::string(kComparisonValuesFile)), "\"z\"\r\n");
  }
}

// ESC at the one-key questions (kind, basis, include or exclude, the review)
// and an empty comparison field.
TEST(SelectionEntry, EscAndAnEmptyFieldAbandon) {
  const char* cases[] = {"\x1b", "F\r", "F1\r\x1b", "F1\rC\x1b", "R\x1b", "F1\rCILSa\r\r\x1b"};
  for (const char* keys : cases) {
    ScratchDirectory dir;
    ScriptedConsole screen(keys);
    Session session = selectionSession("2");
    EXPECT_THROW(askSelection(session), BackToMenu) << keys;
  }
}

}  // namespace
}  // namespace korvinex::main_program
