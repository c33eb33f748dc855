// The report engine in one process: a design made in code, the keys of its
// output set-up scripted, and the disk file it leaves.
#include "reports/report_engine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/errors.h"
#include "common/record_file.h"
#include "common/testing/scripted_console.h"
#include "reports/testing/scripted_session.h"

namespace korvinex::korvine6 {
namespace {

using testing::errorCodeOf;
using testing::readHostFile;
using testing::ScratchDirectory;
using testing::ScriptedConsole;
using testing::writeHostFile;

ReportDesign quickScreenListing() {
  ReportDesign design;
  design.kind = ReportKind::QuickScreen;
  design.recordNumbers = 'N';
  design.items.push_back({1, "", 0, 0});
  design.items.push_back({2, "", 0, 'N'});
  design.places.assign(2, kPlacesNotSet);
  return design;
}

TEST(ReportEngine, ADiskReportHoldsTheRecordLinesAndTheTotals) {
  ScratchDirectory dir;
  writeHostFile("IN.TXT", "A,1\r\nB,2.5\r\n");
  ScriptedConsole screen("OUT.TXT\r", "KORVINE6", 0x17);
  ReportSession session = sessionOn("IN.TXT", 2);
  ReportDesign design = quickScreenListing();
  const ReportOutcome outcome = runReport(session, design);
  EXPECT_FALSE(outcome.askedEndOfInput);  // a disk report asks nothing at its end
  const std::string pad(23 - 1, ' ');
  EXPECT_EQ(readHostFile("OUT.TXT"), "A" + pad + std::string(20, ' ') + "1.00\r\n" + "B" + pad +
                                         std::string(20, ' ') + "2.50\r\n" +
                                         std::string(24 + 19, ' ') + "3.50\r\n");
}

TEST(ReportEngine, AFullDiskLeavesTheOldFileAndNoPartialReport) {
  ScratchDirectory dir;
  std::string records;
  for (int i = 0; i < 5000; ++i) records += "NAME" + std::to_string(i) + "," + "1\r\n";
  writeHostFile("IN.TXT", records);
  writeHostFile("OUT.TXT", "");  // an empty file may be replaced
  ScriptedConsole screen("OUT.TXT\r", "KORVINE6", 0x17);
  ReportSession session = sessionOn("IN.TXT", 2);
  ReportDesign design = quickScreenListing();
  setDiskWriteForTesting(testing::writeRefusedDiskFull);
  EXPECT_EQ(errorCodeOf([&] { runReport(session, design); }), "DW")
      << "the full disk was not reported";
  setDiskWriteForTesting(nullptr);
  closeAllFiles();  // what the error screen's way out does
  EXPECT_EQ(readHostFile("OUT.TXT"), "");
  for (const auto& entry : std::filesystem::directory_iterator("."))
    EXPECT_NE(entry.path().extension(), ".$$$") << entry.path();
}

}  // namespace
}  // namespace korvinex::korvine6
