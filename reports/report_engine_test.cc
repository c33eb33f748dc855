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

// A column of 3 or 4 places is 13 wide: a total after one that has none
// still stands under its own column.
TEST(ReportEngine, DesignedTotalsStandUnderTheirColumns) {
  ScratchDirectory dir;
  writeHostFile("IN.TXT", "Adams,12.125,1234.5\r\n");
  ScriptedConsole screen("OUT.TXT\r\r", "KORVINE6", 0x17);  // the disk file, no title
  ReportSession session = sessionOn("IN.TXT", 3);
  ReportDesign design;
  design.kind = ReportKind::Designed;
  design.designedDevice = 'S';
  design.recordNumbers = 'N';
  design.items.push_back({1, "NAME", 6, 0});
  design.items.push_back({2, "", 12, 'J'});
  design.items.push_back({3, "", 12, 'N'});
  design.places = {kPlacesNotSet, 3, 2};
  runReport(session, design);
  const std::string report = readHostFile("OUT.TXT");
  const std::string recordLine = "Adams         12.125      1234.50";
  ASSERT_NE(report.find(recordLine + "\r\n"), std::string::npos) << report;
  EXPECT_TRUE(report.ends_with(recordLine + "\r\n" + std::string(recordLine.size() - 7, ' ') +
                               "1234.50 \r\n"))
      << report;
}

TEST(ReportEngine, AFullDiskIsSaidOfTheReportFileAndLeavesNoPartialReport) {
  ScratchDirectory dir;
  std::string records;
  for (int i = 0; i < 5000; ++i) records += "NAME" + std::to_string(i) + "," + "1\r\n";
  writeHostFile("IN.TXT", records);
  writeHostFile("OUT.TXT", "");  // an empty file may be replaced
  ScriptedConsole screen("OUT.TXT\r", "KORVINE6", 0x17);
  ReportSession session = sessionOn("IN.TXT", 2);
  ReportDesign design = quickScreenListing();
  setDiskWriteForTesting(testing::writeRefusedDiskFull);
  try {
    runReport(session, design);
    ADD_FAILURE() << "the full disk was not reported";
  } catch (const RuntimeError& error) {
    EXPECT_EQ(error.code, "DW");
    EXPECT_EQ(error.name, "OUT.TXT");  // the error screen names the report file
  }
  setDiskWriteForTesting(nullptr);
  closeAllFiles();  // what the error screen's way out does
  EXPECT_EQ(readHostFile("OUT.TXT"), "");
  for (const auto& entry : std::filesystem::directory_iterator("."))
    EXPECT_NE(entry.path().extension(), ".$$$") << entry.path();
}

}  // namespace
}  // namespace korvinex::korvine6
