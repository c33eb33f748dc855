// Data entry in one process: the dialogues driven by a key script on the
// script terminal, from a hand-off as KORVINEX writes it.
#include "data_entry/entry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/record_file.h"
#include "common/terminal.h"
#include "common/testing/scripted_console.h"
#include "common/testing/test_support.h"
#include "common/work_files.h"
#include "data_entry/start.h"
#include "data_entry/testing/scripted_job.h"

namespace korvinex::korvine4 {
namespace {

using korvinex::testing::errorCodeOf;
using korvinex::testing::readHostFile;
using korvinex::testing::ScratchDirectory;
using korvinex::testing::ScriptedConsole;
using korvinex::testing::writeHostFile;

// A disk that takes this many more bytes, then refuses every write.
int64_t roomLeft = 0;
int64_t fillingDisk(int fd, const char* data, size_t size, int64_t offset) {
  const size_t n = std::min<size_t>(size, static_cast<size_t>(std::max<int64_t>(roomLeft, 0)));
  if (n == 0) {
    errno = ENOSPC;
    return -1;
  }
  roomLeft -= static_cast<int64_t>(n);
  return pwrite(fd, data, n, offset);
}

class EntryTest : public ::testing::Test {
 protected:
  void TearDown() override {
    setDiskWriteForTesting(nullptr);
    setBreakRefused(false);
    try {
      closeAllFiles();
    } catch (const RuntimeError&) {
    }
  }
  ScratchDirectory scratch_;
};

// Each record is in the file before the next is asked; the disk filling up
// at the third leaves the file with the first two, whole, and the error
// screen lists the data file.
TEST_F(EntryTest, AFullDiskAtTheThirdRecordKeepsTheFirstTwo) {
  writeHostFile(std::string(kHandOffFile), "\"6\",\"\",\"NEW.TXT\",0,0,2,\"\"\r\n");
  ScriptedConsole screen(
      // no prompt file; prompts A and B, character last field
      "\r\rA\rB\r\rC"
      // three records
      "a1\rb1\r\ra2\rb2\r\ra3\rb3\r\r",
      "KORVINE4", 0x17);
  setDiskWriteForTesting(fillingDisk);
  roomLeft = 2 * 9 + 4;  // two records of 9 bytes and part of the third
  EntryJob job;
  EXPECT_EQ(errorCodeOf([&] { runKorvine4(job); }), "DW");
  EXPECT_EQ(readHostFile("NEW.TXT"), "a1,\"b1\"\r\na2,\"b2\"\r\n");
  EXPECT_EQ(job.added, 2);
  EXPECT_EQ(job.namesUsed, (NamesUsed{"NEW.TXT", "", "", "", ""}));
}

// A field change asks on rows 22 and 23 under the record as it stands: the
// screen moves up only when the new value runs past the bottom row, as the
// DOS line input scrolls, so that a value of the whole 254 characters can
// still be typed.
TEST_F(EntryTest, AFieldChangeAsksUnderTheRecord) {
  const std::string kThreeFields = "\"6\",\"\",\"NEW.TXT\",0,0,3,\"\"\r\n";
  const std::string record =
      // no prompt file; prompts A, B and C, character last field
      "\r\rA\rB\rC\r\rC"
      // the record, then field 1 changed
      "a\rb\rc\r1\r";
  // The script ends while the new value is typed.
  for (size_t typed : {0, 140}) {
    SCOPED_TRACE(typed);
    ScriptedConsole screen(record + std::string(typed, 'x'), "KORVINE4", 0x17);
    EntryJob job;
    runFromHandOff(kThreeFields, job);
    EXPECT_EQ(screen.row(0), "Record  1");
    EXPECT_EQ(screen.row(1), " 1)A: a");
    EXPECT_EQ(screen.row(22), "For NO CHANGE enter ASIS        <RETURN> to NULL (CLEAR) FIELD");
    const size_t shown = std::min<size_t>(typed, 77);
    EXPECT_EQ(screen.wholeRow(23).substr(0, 3 + shown), "A: " + std::string(shown, 'x'));
  }
  ScriptedConsole screen(record + std::string(254, 'y') + "\r", "KORVINE4", 0x17);
  EntryJob job;
  runFromHandOff(kThreeFields, job);
  EXPECT_EQ(job.values[0], std::string(254, 'y'));
}

}  // namespace
}  // namespace korvinex::korvine4
