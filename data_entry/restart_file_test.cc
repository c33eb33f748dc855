// The job state across the restart that frees the key index.
#include "data_entry/restart_file.h"

#include <gtest/gtest.h>

#include <string>

#include "common/dos_paths.h"
#include "common/errors.h"
#include "common/record_file.h"
#include "common/terminal.h"
#include "common/testing/scripted_console.h"
#include "common/testing/test_support.h"
#include "common/work_files.h"
#include "data_entry/start_up.h"

namespace korvinex::korvine4 {
namespace {

using korvinex::testing::errorCodeOf;
using korvinex::testing::ProgramHome;
using korvinex::testing::readHostFile;
using korvinex::testing::ScratchDirectory;
using korvinex::testing::ScriptedConsole;
using korvinex::testing::writeHostFile;

TEST(RestartFile, TheJobComesBackInTheNewRun) {
  ScratchDirectory scratch;
  ProgramHome home(scratch.path() + "/bin", {"korvine4"});
  ScriptedConsole screen("", "KORVINE4", 0x17);
  EntryJob job;
  job.option = '7';
  job.fileKind = "R";
  job.dataFile = "B:\\DATA\\PARTS.DAT";
  job.recordLength = 48;
  job.recordCount = 100000;  // beyond 16 bits
  job.fieldCount = 2;
  job.fileLastFieldType = "N";
  job.lastField = LastFieldType::Character;
  job.prompts = {"PART NUMBER", "ON HAND"};
  job.displayLength = 5;
  job.fieldsPerScreen = 10;
  job.longestPrompt = 11;
  std::string chained;
  // restartForNewIndex does not return: the chain at its end arrives here as a ChainRequest, after
  // the file has been closed and the break handling restored.
  try {
    restartForNewIndex(job);
  } catch (const ChainRequest& request) {
    chained = request.program;
  }
  EXPECT_EQ(chained, "KORVINE4.EXE");
  EXPECT_FALSE(breakRefused());
  EXPECT_EQ(readHostFile(std::string(kRestartFile)),
            "\"9\",\"R\",\"B:\\DATA\\PARTS.DAT\",48,100000,2,\"N\",\"C\",5,10,11\r\n"
            "\"PART NUMBER\"\r\n\"ON HAND\"\r\n");

  EntryJob next;
  ASSERT_TRUE(readRestartFile(next));
  EXPECT_EQ(next.option, '9');
  EXPECT_EQ(next.dataFile, job.dataFile);
  EXPECT_EQ(next.recordCount, 100000);
  EXPECT_EQ(next.lastField, LastFieldType::Character);
  // Display prompts are not in the file; they are rebuilt from the full prompts and the display
  // length. At 5, "PART NUMBER" becomes "PART " with its blank kept, and "ON HAND" becomes "ON
  // HA".
  EXPECT_EQ(next.displayPrompts, (std::vector<std::string>{"PART ", "ON HA"}));
  EXPECT_EQ(next.fieldsPerScreen, 10);
  EXPECT_EQ(next.longestPrompt, 11);
  EXPECT_TRUE(next.restarted);
  EXPECT_FALSE(readRestartFile(next));  // it was deleted
}

TEST(RestartFile, OneThatEndsEarlyIsRemoved) {
  ScratchDirectory scratch;
  writeHostFile(std::string(kRestartFile),
                "\"9\",\"R\",\"A.DAT\",10,5,3,\"C\",\"C\",4,20,6\r\n\"X\"\r\n");
  EntryJob job;
  EXPECT_EQ(errorCodeOf([&] { readRestartFile(job); }), "EF");
  // False instead of a second "EF" shows that the file was deleted before the error was raised.
  EXPECT_FALSE(readRestartFile(job));
}

// A record length beyond the fixed-length limit, from the restart file or
// from the hand-off, ends on the error screen; the file that held it is
// gone all the same. The limit itself is taken.
TEST(RestartFile, ARecordLengthBeyondTheLimitIsRefused) {
  ScratchDirectory scratch;
  ScriptedConsole screen("", "KORVINE4", 0x17);
  // One field and one prompt make the file complete, so the length alone can cause the refusal.
  auto restartWith = [](const std::string& length) {
    return "\"9\",\"R\",\"A.DAT\"," + length + ",5,1,\"C\",\"C\",4,20,6\r\n\"X\"\r\n";
  };
  // Opening the data file adds 2 to the length for CR LF, which for 2147483646 would pass the
  // 32-bit maximum of 2147483647; the check has to come before that sum. 32761 is the first length
  // over the limit.
  for (const char* length : {"2147483646", "2147483647", "32761", "-1"}) {
    SCOPED_TRACE(length);
    for (bool handOff : {false, true}) {
      EntryJob job;
      const std::string code = errorCodeOf([&] {
        if (handOff) {
          writeHostFile(std::string(kHandOffFile),
                        "\"9\",\"R\",\"A.DAT\"," + std::string(length) + ",5,1,\"C\"\r\n");
          runKorvine4(job);
        } else {
          writeHostFile(std::string(kRestartFile), restartWith(length));
          readRestartFile(job);
        }
      });
      EXPECT_EQ(code, "OM") << handOff;
      EXPECT_TRUE(matchingFiles(handOff ? kHandOffFile : kRestartFile).empty());
      // runKorvine4 installs the break guard and the error leaves it without restoring it, so the
      // state is reset here for the next round.
      setBreakRefused(false);
      closeAllFiles();
    }
  }
  writeHostFile(std::string(kRestartFile), restartWith("32760"));
  EntryJob job;
  ASSERT_TRUE(readRestartFile(job));
  EXPECT_EQ(job.recordLength, 32760);
}

}  // namespace
}  // namespace korvinex::korvine4
