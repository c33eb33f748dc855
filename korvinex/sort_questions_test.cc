#include "korvinex/sort_questions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/errors.h"
#include "common/job_parameters.h"
#include "common/testing/scripted_console.h"

namespace korvinex::main_program {
namespace {

using testing::readHostFile;
using testing::ScratchDirectory;
using testing::ScriptedConsole;

Session sessionWithFields(int fields) {
  Session session;
  session.job.option = "1";
  session.job.fieldCount = fields;
  for (int i = 1; i <= fields; ++i)
    session.fieldTable.push_back("FIELD NUMBER " + std::to_string(i));
  return session;
}

struct SortCase {
  const char* keys;
  int fields;
  int32_t field;
  const char* qualifier;
  const char* basis;
  int32_t characters;
  const char* order;
};

TEST(SortEntry, MajorFieldQualifierBasisCharactersOrder) {
  const SortCase cases[] = {
      {"3L\r\r10\rA", 4, 3, "L", "C", 10, "A"},   // L: character basis without the question
      {"3l\r\r10\rD", 4, 3, "L", "C", 10, "D"},   // upper-cased
      {"3 L\r\r1\rA", 4, 3, "L", "C", 1, "A"},    // the number stops at the blank
      {"12\rC\r5\rA", 12, 12, "2", "C", 5, "A"},  // a plain number: its last digit, basis asked
      {"2\rN"
       "A",
       4, 2, "2", "N", 0, "A"},                  // numeric: no lesser fields, no characters
      {"2D\r\rA", 4, 2, "D", "C", 6, "A"},       // a date is six characters, nothing asked
      {"2E\r\rD", 4, 2, "E", "C", 6, "D"},       // lesser fields declined: still six
      {"1Z\r\r45\rA", 4, 1, "Z", "C", 30, "A"},  // more than 30 characters are taken as 30
      {"L3\r0\r5\r2\rC\r0\r7\rA", 4, 2, "2", "C", 7,
       "A"},  // field 0 and 5 refused, 0 chars refused
  };
  for (const SortCase& c : cases) {
    ScratchDirectory dir;
    ScriptedConsole screen(c.keys);
    Session session = sessionWithFields(c.fields);
    ASSERT_NO_THROW(askSortKeys(session)) << c.keys;
    const JobParameters& job = session.job;
    EXPECT_EQ(job.sortField, c.field) << c.keys;
    EXPECT_EQ(job.sortQualifier, c.qualifier) << c.keys;
    EXPECT_EQ(job.sortBasis, c.basis) << c.keys;
    EXPECT_EQ(job.sortCharacters, c.characters) << c.keys;
    EXPECT_EQ(job.sortOrder, c.order) << c.keys;
    EXPECT_FALSE(std::filesystem::exists(kMultiSortFile)) << c.keys;
  }
}

TEST(SortEntry, LesserFieldsGoToTheMultiFieldSortFile) {
  struct Case {
    const char* keys;
    const char* file;
    int fields = 4;
  } cases[] = {
      // one lesser field: major 8 characters, field 3 with 5
      {"1\rC1\r8\r3\r5\rA", "1,8,3,5,0,0,\"3\",\"\"\r\n"},
      // two: the major field and then the second are refused as lesser fields;
      // a date lesser field takes 6 characters unasked; 11 characters refused
      {"2\rC2\r11\r10\r2\r4D\r4\r1\r3\rA", "2,10,4,6,1,3,\"D\",\"1\"\r\n"},
      // a date major field: 6 characters for the multi-field key too
      {"2E\r1\r3L\r9\rD", "1,6,3,9,0,0,\"L\",\"\"\r\n"},
      // 0 and 3 lesser fields and an empty answer to a number are refused
      {"1\rC0\r3\r1\r\r4\r1\r4Z\r2\rA", "1,4,4,2,0,0,\"Z\",\"\"\r\n"},
      // more lesser fields than the file has besides the major one are
      // refused: no answer could ever be taken for the last of them
      {"1\rC2\r1\r5\r2\r3\rA", "1,5,2,3,0,0,\"2\",\"\"\r\n", 2},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    ScriptedConsole screen(c.keys);
    Session session = sessionWithFields(c.fields);
    askSortKeys(session);
    EXPECT_EQ(readHostFile(std::string(kMultiSortFile)), c.file) << c.keys;
    EXPECT_EQ(session.job.sortCharacters, session.job.sortQualifier == "E" ? 6 : 0) << c.keys;
  }
}

TEST(SortEntry, AOneFieldFileOffersNoLesserField) {
  ScratchDirectory dir;
  ScriptedConsole screen("1\rC1\r2\r\r5\rA");
  Session session = sessionWithFields(1);
  ASSERT_NO_THROW(askSortKeys(session));
  EXPECT_EQ(screen.bells(), 2);
  EXPECT_EQ(session.job.sortCharacters, 5);
  EXPECT_FALSE(std::filesystem::exists(kMultiSortFile));
}

TEST(SortEntry, MarksStayInTheFieldTable) {
  ScratchDirectory dir;
  ScriptedConsole screen("1\rC2\r5\r3\r2\r4\r1\rA");
  Session session = sessionWithFields(4);
  session.fieldTable[0] = "A NAME LONGER THAN EIGHTEEN CHARACTERS";
  askSortKeys(session);
  EXPECT_EQ(session.fieldTable[0], "A NAME LONGER THAN..MAJ SORT");
  EXPECT_EQ(session.fieldTable[1], "FIELD NUMBER 2");
  EXPECT_EQ(session.fieldTable[2], "FIELD NUMBER 3    ..2ND SORT");
  EXPECT_EQ(session.fieldTable[3], "FIELD NUMBER 4    ..3RD SORT");
}

TEST(SortEntry, EscAndEmptyAnswersAbandonTheJob) {
  const char* cases[] = {
      "\r",        // empty major field
      "2\r\x1b",   // ESC at the basis
      "2\rC\r\r",  // empty number of characters
      "2\rN\x1b",  // ESC at the order
  };
  for (const char* keys : cases) {
    ScratchDirectory dir;
    ScriptedConsole screen(keys);
    Session session = sessionWithFields(4);
    EXPECT_THROW(askSortKeys(session), BackToMenu) << keys;
  }
}

}  // namespace
}  // namespace korvinex::main_program
