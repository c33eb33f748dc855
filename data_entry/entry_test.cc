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
#include "data_entry/start_up.h"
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
  EXPECT_EQ(job.namesUsed, (ErrorScreenNames{"NEW.TXT", "", "", "", ""}));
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

// The lines of the screen log that start with TEXT, as the log shows them.
std::vector<std::string> logLinesStartingWith(const std::string& log, const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) {
    if (at > 0 && log[at - 1] != '\n') continue;
    lines.push_back(log.substr(at, log.find('\n', at) - at));
  }
  return lines;
}

// A numeric last field takes a number by the number-text rule or nothing,
// typed on the data-entry screen or at a field change; anything else is
// refused with the message and the bell and asked again.
TEST_F(EntryTest, ANumericLastFieldTakesNumbersOnly) {
  ScriptedConsole screen(
      // no prompt file; prompts A, B and C, numeric last field
      "\r\rA\rB\rC\r\rN"
      // record 1: three values refused, then a number; a change of field 3
      // refused, then another number
      "a\rb\rabc\r12X\r1 2\r12.5\r"
      "3\rx7\r-7E2\r\r"
      // record 2: an empty last field is taken
      "c\rd\r\r\r"
      "ENDENTRY\r\r",
      "KORVINE4", 0x17);
  EntryJob job;
  runFromHandOff("\"6\",\"\",\"NEW.TXT\",0,0,3,\"\"\r\n", job);
  EXPECT_EQ(readHostFile("NEW.TXT"), "a,b,-7E2\r\nc,d,\r\n");
  EXPECT_EQ(screen.bells(), 4);
  EXPECT_NE(screen.log().find("ONLY A NUMBER ALLOWED IN NUMERIC LAST FIELD"), std::string::npos);
}

// The fields-per-screen answer is its two keys; a RETURN typed after them
// closes it and is no value, after a refused answer too.
TEST_F(EntryTest, AReturnAfterTheFieldsPerScreenClosesTheAnswer) {
  std::string keys = "\r\r";  // no prompt file
  std::string line;
  for (int i = 1; i <= 11; ++i) keys += "F" + std::to_string(i) + "\r";
  keys += "\rC";  // character last field
  for (const char* answer : {"20\r", "20", "15\r20\r"}) {
    SCOPED_TRACE(answer);
    std::string record;
    for (int i = 1; i <= 11; ++i) record += "v" + std::to_string(i) + "\r";
    ScriptedConsole screen(keys + answer + record + "\rENDENTRY\r\r", "KORVINE4", 0x17);
    EntryJob job;
    runFromHandOff("\"6\",\"\",\"NEW.TXT\",0,0,11,\"\"\r\n", job);
    EXPECT_EQ(readHostFile("NEW.TXT"), "v1,v2,v3,v4,v5,v6,v7,v8,v9,v10,\"v11\"\r\n");
    EXPECT_EQ(job.fieldsPerScreen, 20);
  }
}

// A refusal at the prompt-file question takes the place of the whole
// answer: a long name typed into the bottom row leaves no tail after it.
TEST_F(EntryTest, ARefusedLongPromptFileNameLeavesNoTail) {
  writeHostFile("OLD.DAT", "a,\"b\"\r\n");
  const std::string missing(100, 'X');
  const std::string invalid = std::string(99, 'Y') + "+";
  ScriptedConsole screen("\r" + missing + "\r\r" + invalid + "\r", "KORVINE4", 0x17);
  EntryJob job;
  runFromHandOff("\"7\",\"S\",\"OLD.DAT\",7,1,2,\"C\"\r\n", job);
  const std::string log = screen.log();
  EXPECT_EQ(logLinesStartingWith(log, "FILE NOT FOUND"),
            std::vector<std::string>{"FILE NOT FOUND or NO RECORDS IN FILE"});
  EXPECT_EQ(logLinesStartingWith(log, "INVALID FILENAME"),
            std::vector<std::string>{"INVALID FILENAME"});
}

}  // namespace
}  // namespace korvinex::korvine4
