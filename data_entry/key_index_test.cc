// The key index built in one process: a build that runs short of memory.
#include "data_entry/key_index.h"

#include <gtest/gtest.h>

#include <string>

#include "common/errors.h"
#include "common/record_file.h"
#include "common/terminal.h"
#include "common/testing/scripted_console.h"
#include "common/testing/test_support.h"
#include "common/work_files.h"
#include "data_entry/start_up.h"

namespace korvinex::korvine4 {
namespace {

using korvinex::testing::ScratchDirectory;
using korvinex::testing::ScriptedConsole;
using korvinex::testing::writeHostFile;

int64_t almostNoMemory() { return 4000; }
int64_t oneMegabyte() { return 1000000; }

// Short of memory, the build says so, empties its entries, shows the
// prompts and the index question comes again; the job goes on without an
// index. Memory runs short when little is left after an entry, and when the
// room for the entries of every record cannot be had at all (300,000
// records of 60-character keys in a megabyte).
TEST(KeyIndex, AMemoryShortageEmptiesTheIndexAndAsksAgain) {
  struct Case {
    FreeMemoryFunction freeMemory;
    int32_t records;  // as the hand-off counts them
  };
  for (const Case& c : {Case{almostNoMemory, 3}, Case{oneMegabyte, 300000}}) {
    SCOPED_TRACE(c.records);
    ScratchDirectory scratch;
    writeHostFile("FIX.DAT", "ADAMS,10  \r\nBAKER,20  \r\nCLARK,30  \r\n");
    writeHostFile(std::string(kHandOffFile),
                  "\"9\",\"R\",\"FIX.DAT\",10," + std::to_string(c.records) + ",2,\"N\"\r\n");
    ScriptedConsole screen(
        // no prompt file; prompts NAME and QTY, numeric; display length 4
        "\r\rNAME\rQTY\r\rN4\rY"
        // the monitor on, an index on field 1 of 60 characters
        "ZY1\rC60\r"
        // asked again: no index; stop; no prompt file; no records to add
        "NSY\rN",
        "KORVINE4", 0x17);
    setFreeMemoryForTesting(c.freeMemory);
    EntryJob job;
    std::string ended;
    try {
      runKorvine4(job);
    } catch (const BackToMenu&) {
      ended = "back to KORVINEX";
    }
    setFreeMemoryForTesting(nullptr);
    setBreakRefused(false);
    closeAllFiles();
    EXPECT_EQ(ended, "back to KORVINEX");
    EXPECT_FALSE(job.indexBuilt);
    const std::string log = screen.log();
    size_t at = 0;
    for (const char* text : {"NOT ENOUGH RAM FOR INDEX ... PLEASE WAIT FOR RAM CONSOLIDATION",
                             " AND TRY FEWER NUMBER OF CHARACTERS FOR INDEX", " 1)NAME",
                             "DO YOU WISH TO CREATE A NEW INDEX", "R=RECORD#"}) {
      at = log.find(text, at);
      ASSERT_NE(at, std::string::npos) << text;
    }
  }
}

}  // namespace
}  // namespace korvinex::korvine4
