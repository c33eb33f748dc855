// Prompts named field by field, on the screens the user sees.
#include "data_entry/naming.h"

#include <gtest/gtest.h>

#include <string>

#include "common/testing/scripted_console.h"
#include "common/testing/test_support.h"
#include "data_entry/testing/scripted_job.h"

namespace korvinex::korvine4 {
namespace {

using korvinex::testing::ScratchDirectory;
using korvinex::testing::ScriptedConsole;

// ENDENTRY leaves the job only while a field is being named: the list for
// changes after the last field, where it would only get the bell, does not
// offer it.
TEST(Naming, OnlyTheQuestionOfAFieldOffersEndentry) {
  ScratchDirectory scratch;
  struct Case {
    std::string keys;  // the script ends at the question
    std::string question, row22;
  };
  const std::string hint = "Enter ENDENTRY to cancel and return to main menu";
  const Case cases[] = {
      // No prompt file, field 1 named: the question of field 2.
      {"\r\rA\r", "PROMPT NAME for FIELD # 2", hint},
      // Both named: the list for changes.
      {"\r\rA\rB\r", "To CHANGE a PROMPT type its NUMBER", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ScriptedConsole screen(c.keys, "KORVINE4", 0x17);
    EntryJob job;
    runFromHandOff("\"6\",\"\",\"NEW.TXT\",0,0,2,\"\"\r\n", job);
    EXPECT_EQ(screen.row(0), " 1)              ..A");
    EXPECT_NE(screen.row(23).find(c.question), std::string::npos) << screen.row(23);
    EXPECT_EQ(screen.row(22), c.row22);
  }
}

}  // namespace
}  // namespace korvinex::korvine4
