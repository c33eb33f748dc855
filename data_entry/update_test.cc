// The update's split of a fixed-length record, and the screen of the
// fixed-length record codes.
#include "data_entry/update.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/prompt_file.h"
#include "common/testing/scripted_console.h"
#include "common/testing/test_support.h"
#include "common/work_files.h"
#include "data_entry/start_up.h"
#include "data_entry/testing/scripted_job.h"

namespace korvinex::korvine4 {
namespace {

using korvinex::testing::readHostFile;
using korvinex::testing::ScratchDirectory;
using korvinex::testing::ScriptedConsole;
using korvinex::testing::writeHostFile;

TEST(Update, SplitOfARecordLine) {
  struct Case {
    std::string line;  // trailing blanks already removed
    std::vector<std::string> fields;
  };
  const std::vector<Case> cases = {
      {"\"SMITH, J\",\"A, B\",42", {"SMITH, J", "A, B", "42"}},
      {"ADAMS,BOSTON,10", {"ADAMS", "BOSTON", "10"}},
      {"ONE FIELD, WITH A COMMA", {"ONE FIELD, WITH A COMMA"}},
      {"\"QUOTED\"", {"QUOTED"}},
      {"ABC,\"\"", {"ABC", ""}},
      {"ABC,", {"ABC", ""}},
      {"", {"", "", ""}},
      // Lines not in the system's form: fields are lost or come twice.
      {"A,B", {"A", "", "B"}},
      {"JONES,X,Y,7", {"JONES", "X", "7"}},
      {"\"GRAY\"xx,Z,9", {"GRAY", "x", "9"}},
      {"\"BROWN,X,8", {"BROWN,X,8", "", "8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string_view> views(c.fields.size());
    splitRecordFields(c.line, views);
    EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), c.fields);
  }
}

// "RE", "ER" and "RU" get the program's own lines and the history records
// the last prompt-file name; other codes are left to the common handler.
TEST(Update, FixedLengthRecordCodes) {
  ScratchDirectory scratch;
  ScriptedConsole screen("", "KORVINE4", 0x17);
  EntryJob job;
  setLastPromptName(job, "P.PMT");
  for (const char* code : {"OE", "DW", "EF"}) EXPECT_FALSE(answerRecordLengthError(job, code));
  EXPECT_EQ(readPromptHistory(), std::vector<std::string>{});
  for (const char* code : {"RE", "ER", "RU"}) EXPECT_TRUE(answerRecordLengthError(job, code));
  EXPECT_NE(screen.log().find("THIS FILE HAS SOME RECORDS NOT THE SAME FIXED LENGTH"),
            std::string::npos);
  EXPECT_NE(screen.log().find("RE-CONVERT WITH OPTION 10 BEFORE USING OPTION 9"),
            std::string::npos);
  EXPECT_EQ(readPromptHistory(), std::vector<std::string>{"P.PMT"});
}

// Option 9 on a record of a numeric last field: a change that makes the
// record too long is refused, a text for the last field too; once the
// record is written back its refusal no longer stands over the access menu.
TEST(Update, ARecordWrittenBackAfterARefusal) {
  ScratchDirectory scratch;
  writeHostFile("FIX.DAT", "AB,\"x\",5    \r\nCD,\"y\",6    \r\n");
  ScriptedConsole screen(
      // no prompt file; prompts A, B and C, numeric; display length 1; no index
      "\r\rA\rB\rC\r\rN1\rYN"
      // record 1: field 2 too long, field 3 a text, then both that fit
      "R1\r2\rtoolongvalue\r\r3\rabc\r9\r2\rz\r\r",
      "KORVINE4", 0x17);
  EntryJob job;
  runFromHandOff("\"9\",\"R\",\"FIX.DAT\",12,2,3,\"N\"\r\n", job);
  EXPECT_EQ(readHostFile("FIX.DAT"), "AB,z,9      \r\nCD,\"y\",6    \r\n");
  EXPECT_NE(screen.log().find("RECORD TOO LONG FOR YOUR FIXED LENGTH FILE. REDUCE BY  5"),
            std::string::npos);
  EXPECT_EQ(screen.bells(), 1);
  EXPECT_EQ(screen.row(0), "");
  EXPECT_EQ(screen.row(1).substr(0, 10), "Record  1 ");
  EXPECT_EQ(screen.row(23).substr(0, 9), "R=RECORD#");
}

}  // namespace
}  // namespace korvinex::korvine4
