/*
 * Runs showRecordDisplay on small scratch files with scripted keys and checks what it leaves
 * behind: the field table, the count of bells or the exception thrown. Because a script holds all
 * the keys of a run, it has to end with one that leaves the display, unless the display gives up
 * by itself.
 */
#include "korvinex/record_display.h"

#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/testing/scripted_console.h"

namespace korvinex::main_program {
namespace {

using testing::ScratchDirectory;
using testing::ScriptedConsole;
using testing::writeHostFile;

// fields sets how many items are read per record. records governs the "Record n" line alone; the
// display finds the end by reading.
Session jobOn(const std::string& input, int fields, int records) {
  Session session;
  resetJob(session, "1");
  session.job.inputFile = input;
  session.job.fieldCount = fields;
  session.job.recordCount = records;
  return session;
}

TEST(RecordDisplay, ReturnLeavesTheRecordShownInTheFieldTable) {
  ScratchDirectory dir;
  // The quoted comma keeps D, E one item, so the second line gives three fields, not four.
  writeHostFile("IN.TXT", "A,B,1\r\nC,\"D, E\",2\r\n");
  ScriptedConsole screen("N\r");
  Session session = jobOn("IN.TXT", 3, 2);
  showRecordDisplay(session);
  EXPECT_EQ(session.fieldTable, (FieldTable{"C", "D, E", "2"}));
}

TEST(RecordDisplay, RefusedKeysRingAndWaitAgain) {
  ScratchDirectory dir;
  writeHostFile("IN.TXT", "A,B\r\n");
  ScriptedConsole screen("xq\r");
  Session session = jobOn("IN.TXT", 2, 1);
  showRecordDisplay(session);
  EXPECT_EQ(screen.bells(), 2);
}

TEST(RecordDisplay, AnExtendedKeyIsNeitherPrintNorNext) {
  ScratchDirectory dir;
  writeHostFile("IN.TXT", "A,B\r\nC,D\r\n");
  // Down arrow and Delete come as the scan codes of P and Q, Right as M...
  ScriptedConsole screen(std::string("\0P\0Q\0N\r", 7));
  // With two records, a wrongly accepted N would leave C and D in the field table.
  Session session = jobOn("IN.TXT", 2, 2);
  showRecordDisplay(session);
  EXPECT_EQ(screen.bells(), 3);
  EXPECT_EQ(session.printerUses, 0);
  EXPECT_EQ(session.fieldTable, (FieldTable{"A", "B"}));
}

TEST(RecordDisplay, EscAbandonsTheJob) {
  ScratchDirectory dir;
  writeHostFile("IN.TXT", "A,B\r\n");
  ScriptedConsole screen("\x1b");
  Session session = jobOn("IN.TXT", 2, 1);
  EXPECT_THROW(showRecordDisplay(session), BackToMenu);
}

TEST(RecordDisplay, AFileWithoutOneWholeRecordDoesNotGoRoundForever) {
  ScratchDirectory dir;
  writeHostFile("IN.TXT", "ONLY\r\n");  // one item, three fields asked
  ScriptedConsole screen("");
  Session session = jobOn("IN.TXT", 3, 1);
  EXPECT_THROW(showRecordDisplay(session), BackToMenu);
}

}  // namespace
}  // namespace korvinex::main_program
