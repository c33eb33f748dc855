// The start of KORVINE4: what it reads before the job.
#include "data_entry/start_up.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "common/program_main.h"
#include "common/record_file.h"
#include "common/testing/test_support.h"
#include "common/work_files.h"

namespace korvinex::korvine4 {
namespace {

using korvinex::testing::readHostFile;
using korvinex::testing::ScratchDirectory;
using korvinex::testing::writeHostFile;

TEST(Start, AbbreviationTable) {
  ScratchDirectory scratch;
  struct Case {
    std::string globals;  // empty: no file
    std::vector<std::pair<std::string, std::string>> entries;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"NY,NEW YORK\r\nCA,\"CALIFORNIA, USA\"\r\n",
       {{"NY", "NEW YORK"}, {"CA", "CALIFORNIA, USA"}}},
      // Blank lines after the last entry are none.
      {"NY,NEW YORK\r\n\r\n\r\n", {{"NY", "NEW YORK"}}},
      // A line of another count: the table is not used at all, as when the
      // file ended before its entries.
      {"NY,NEW YORK\r\nCA\r\nTX,TEXAS\r\n", {}},
      {"NY,NEW,YORK\r\n", {}},
      // A text too long to be read back: unused as well, not the program's end.
      {"NY,NEW YORK\r\nLONG,\"" + std::string(32761, 'x') + "\"\r\n", {}},
      {"NY," + std::string(40000, 'x') + "\r\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.globals.substr(0, 40));
    removeFile(kAbbreviationFile);
    if (!c.globals.empty()) writeHostFile(std::string(kAbbreviationFile), c.globals);
    std::vector<std::pair<std::string, std::string>> read;
    for (const Abbreviation& entry : readAbbreviations())
      read.emplace_back(entry.abbreviation, entry.replacement);
    EXPECT_EQ(read, c.entries);
  }
}

// A Ctrl-C pressed while KORVINEX chains KORVINE4 is held back until the
// program is up, and then refused like any other: it does not end the job.
TEST(Start, ACtrlCHeldAcrossTheChainIsRefused) {
  ScratchDirectory scratch;
  writeHostFile(std::string(kHandOffFile), "\"6\",\"\",\"NEW.TXT\",0,0,2,\"\"\r\n");
  // RETURN to the refusal, then to the first question; the script ends at
  // the next.
  writeHostFile("keys.txt", "\r\r");
  EXPECT_EXIT(
      {
        setenv("KORVINEX_CONSOLE", "script", 1);
        setenv("KORVINEX_SCREEN_LOG", "screen.log", 1);
        dup2(open("keys.txt", O_RDONLY), 0);
        sigset_t breaks;
        sigemptyset(&breaks);
        sigaddset(&breaks, SIGINT);
        sigprocmask(SIG_BLOCK, &breaks, nullptr);
        raise(SIGINT);
        EntryJob job;
        std::exit(programMain(korvine4Program(job), [&job] { runKorvine4(job); }));
      },
      ::testing::ExitedWithCode(3), "");
  const std::string log = readHostFile("screen.log");
  EXPECT_NE(log.find("Control C Not Valid..... RETURN to continue...."), std::string::npos);
  EXPECT_NE(log.find("Enter FILE NAME TO RETRIEVE STORED PROMPTS"), std::string::npos);
}

}  // namespace
}  // namespace korvinex::korvine4
