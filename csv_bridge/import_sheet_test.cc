/*
 * Runs an import and then an export while disk writes are refused, and checks the messages, the
 * files that were there before, the channels and the folder afterwards.
 */
#include "csv_bridge/import_sheet.h"

#include <gtest/gtest.h>

#include <string>

#include "common/dos_paths.h"
#include "common/record_file.h"
#include "common/testing/test_support.h"
#include "csv_bridge/export_sheet.h"
#include "csv_bridge/refusal.h"

namespace korvinex::csv {
namespace {

using testing::readHostFile;
using testing::writeHostFile;

// A full disk at any write: the job is refused, the old files stay whole and
// no temporary file is left.
TEST(Import, AFullDiskLeavesTheOldFiles) {
  testing::ScratchDirectory scratch;
  writeHostFile("S.CSV", "Name,Amount\r\nLee,7\r\n");
  writeHostFile("D.DAT", "\"old\"\r\n");
  writeHostFile("D.PMT", "1,\"C\"\r\n\"OLD\"\r\n");
  writeHostFile("O.CSV", "old\r\n");
  // The hook is process-wide state: it is set once the starting files exist and must be reset
  // before the test ends, or later tests would meet the full disk too.
  setDiskWriteForTesting(testing::writeRefusedDiskFull);
  ImportJob job{"S.CSV", "D.DAT"};
  try {
    importSheet(job);
    // ADD_FAILURE records the failure and carries on, so the reset below is still reached.
    ADD_FAILURE() << "the import was not refused";
  } catch (const Refusal& refusal) {
    EXPECT_EQ(refusal.message, "D.DAT: cannot write it (is the disk full?)");
  }
  // The third value turns the header row off, so the export needs no prompt file.
  ExportJob back{"D.DAT", "O.CSV", false};
  try {
    exportSheet(back);
    ADD_FAILURE() << "the export was not refused";
  } catch (const Refusal& refusal) {
    EXPECT_EQ(refusal.message, "O.CSV: cannot write it (is the disk full?)");
  }
  setDiskWriteForTesting(nullptr);
  EXPECT_EQ(readHostFile("D.DAT"), "\"old\"\r\n");
  EXPECT_EQ(readHostFile("D.PMT"), "1,\"C\"\r\n\"OLD\"\r\n");
  EXPECT_EQ(readHostFile("O.CSV"), "old\r\n");
  EXPECT_EQ(freeChannel(), kChannelCount);
  EXPECT_TRUE(matchingFiles("*.$$$").empty());
}

}  // namespace
}  // namespace korvinex::csv
