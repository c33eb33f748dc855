#include "common/job_parameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "common/errors.h"
#include "common/record_file.h"
#include "common/testing/test_support.h"

namespace korvinex {
namespace {

using testing::errorCodeOf;
using testing::readHostFile;
using testing::ScratchDirectory;
using testing::writeHostFile;

TEST(JobItemTable, FortyItemsInLineOrder) {
  auto table = jobItemTable();
  // Fatal on a wrong size, so that the loop and the lookups below never index past the table. An
  // index is the position less one: table[3] is item 4.
  ASSERT_EQ(table.size(), 40u);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(table[i].position, i + 1);
  EXPECT_EQ(table[3].type, JobItemType::Integer);  // number of records
  EXPECT_EQ(table[23].type, JobItemType::Real);    // comparison value as a number
  EXPECT_EQ(table[39].type, JobItemType::Text);    // memory-monitor flag
}

// Merge file, reject file, limits and record forms stay empty on purpose, so that the line also
// carries empty texts and zeros, which must keep their places.
JobParameters sampleJob() {
  JobParameters job;
  job.option = "3";
  job.inputFile = "CUST.DAT";
  job.recordCount = 1'234'567;  // beyond 16 bits
  job.longestRecord = 84;
  job.fieldCount = 9;
  job.sortField = 2;
  job.sortBasis = "C";
  job.selectionKind = "F";
  job.includeExclude = "I";
  job.compareField = 5;
  job.compareBasis = "N";
  job.comparator = "GE";
  job.outputFile = "B:OUT.DAT";
  job.item19 = "N";
  job.outputRecordLength = 32762;
  job.sortOrder = "A";
  job.sortCharacters = 12;
  job.compareValueLength = 5;
  job.compareNumber = 12.5;
  job.workDrive = "B:";
  job.sortQualifier = "L";
  job.patternCount = 2;
  // The comma in the second pattern must not split the item when the line is read back.
  job.patterns = {"AB", "C,D", "", "", ""};
  job.memoryMonitor = "Y";
  return job;
}

TEST(HandOff, WritesLine1AsOneItemStatement) {
  ScratchDirectory dir;
  // Were the line appended instead of written anew, this text would still stand in front of it.
  writeHostFile("ZXYXUESX.$$$", "an earlier job's line that is much longer\r\n\r\n");
  writeHandOff(sampleJob());
  // Texts are quoted even when empty and numbers stand bare. The comparison is numeric, so item 13
  // is empty and 12.5 stands at item 24.
  EXPECT_EQ(
      readHostFile("ZXYXUESX.$$$"),
      "\"3\",\"CUST.DAT\",\"\",1234567,84,9,2,\"C\",\"F\",\"I\",5,\"N\",\"\",\"GE\",\"\",\"\","
      "\"B:OUT.DAT\",\"\",\"N\",32762,\"A\",12,5,12.5,0,0,0,0,\"\",\"\",\"\",\"B:\",\"L\",2,"
      "\"AB\",\"C,D\",\"\",\"\",\"\",\"Y\"\r\n");
}

TEST(HandOff, ReadsBackByPosition) {
  ScratchDirectory dir;
  JobParameters job = sampleJob();
  writeHandOff(job);
  openFile(1, kHandOffFile, 0, 1);
  JobParameters back = readJobLine(1);
  closeFile(1);
  // Comparing the items checks the type of each as well as its value.
  EXPECT_EQ(jobLineItems(back), jobLineItems(job));

  openFile(1, kHandOffFile, 0, 1);
  // Item 39 is the last pattern, so item 40 keeps its fresh empty value although the file holds
  // "Y".
  JobParameters first39 = readJobLine(1, 39);  // as KORVINE6 reads it
  closeFile(1);
  EXPECT_EQ(first39.patterns[1], "C,D");
  EXPECT_EQ(first39.memoryMonitor, "");
}

TEST(HandOff, DataEntryOptionsWriteSevenItems) {
  ScratchDirectory dir;
  JobParameters job;
  job.option = "7";
  job.inputForm = "R";
  job.inputFile = "CUST.DAT";
  job.longestRecord = 84;
  job.recordCount = 1200;
  job.fieldCount = 9;
  job.lastFieldType = "C";
  job.memoryMonitor = "Y";  // not part of the 7-item line
  writeHandOff(job);
  EXPECT_EQ(readHostFile("ZXYXUESX.$$$"), "\"7\",\"R\",\"CUST.DAT\",84,1200,9,\"C\"\r\n");
  openFile(1, kHandOffFile, 0, 1);
  JobParameters back = readDataEntryLine(1);
  closeFile(1);
  // The option read back, "7", selects the 7-item layout here too, so the memory-monitor flag that
  // was not written does not count as a difference.
  EXPECT_EQ(jobLineItems(back), jobLineItems(job));

  job = JobParameters{};
  job.option = "6";
  job.inputFile = "NEW.DAT";
  job.fieldCount = 4;
  writeHandOff(job);
  EXPECT_EQ(readHostFile("ZXYXUESX.$$$"), "\"6\",\"\",\"NEW.DAT\",0,0,4,\"\"\r\n");
}

// Lines 2 and 3 copy items of line 1 with their types, the key type as
// settled; each reader takes its line back by position, as does line 4's.
TEST(HandOff, SortLinesReadBackByPosition) {
  ScratchDirectory dir;
  JobParameters job = sampleJob();
  job.rejectFile = "REJ.DAT";
  job.inputForm = "R";
  writeHandOff(job);
  openFile(1, kHandOffFile, 0, 1);
  seekAppend(1);
  // The key type passed differs from the job's sort basis "C", so the "N" expected in both lines
  // can only come from the argument.
  writeSortLines(1, job, "N");
  writeSortTotals(1, {3, 1.5e9, 12});
  closeFile(1);
  const std::string file = readHostFile("ZXYXUESX.$$$");
  EXPECT_EQ(file.substr(file.find("\r\n") + 2),
            "1234567,\"A\",\"N\",\"B:\",\"Y\"\r\n"
            "\"3\",\"CUST.DAT\",\"\",1234567,84,\"B:OUT.DAT\",\"REJ.DAT\",\"N\",32762,\"A\","
            "\"N\",\"R\",\"\",\"B:\"\r\n"
            "3,1500000000,12\r\n");

  openFile(1, kHandOffFile, 0, 1);
  readLine(1);
  const SortPassLine line2 = readSortPassLine(1);
  const MergeLine line3 = readMergeLine(1);
  const SortTotals line4 = readSortTotals(1);
  closeFile(1);
  EXPECT_EQ(line2.recordCount, job.recordCount);
  EXPECT_EQ(line2.keyType, "N");
  EXPECT_EQ(line2.memoryMonitor, "Y");
  EXPECT_EQ(line3.outputFile, job.outputFile);
  EXPECT_EQ(line3.rejectFile, "REJ.DAT");
  EXPECT_EQ(line3.outputRecordLength, 32762);
  EXPECT_EQ(line3.inputForm, "R");
  EXPECT_EQ(line3.workDrive, "B:");
  EXPECT_EQ(line4.runs, 3);
  EXPECT_EQ(line4.comparisons, 1.5e9);
  EXPECT_EQ(line4.exchanges, 12);
}

// A full disk: "DW", and no half-written hand-off for a module to read.
TEST(HandOff, AFullDiskLeavesNoHandOff) {
  ScratchDirectory dir;
  setDiskWriteForTesting(testing::writeRefusedDiskFull);
  EXPECT_EQ(errorCodeOf([&] { writeHandOff(sampleJob()); }), "DW");
  // The replaced disk write is not tied to this test, so it is put back before anything else
  // writes.
  setDiskWriteForTesting(nullptr);
  EXPECT_FALSE(std::filesystem::exists("ZXYXUESX.$$$"));
  EXPECT_EQ(freeChannel(), kChannelCount);
}

TEST(ReturnMarker, CreatedEmptyAndRemovedOnce) {
  ScratchDirectory dir;
  EXPECT_FALSE(removeReturnMarker());
  createReturnMarker();
  EXPECT_EQ(readHostFile("qvzxyxlo.$$$"), "");
  EXPECT_TRUE(removeReturnMarker());
  // The first removal used the marker up, so one return is not reported twice.
  EXPECT_FALSE(removeReturnMarker());
}

TEST(MultiFieldSort, OneLesserFieldOnTheWorkDrive) {
  ScratchDirectory dir;
  std::filesystem::create_directory("drive_b");
  setenv("KORVINEX_DRIVE_B", (dir.path() + "/drive_b").c_str(), 1);
  MultiFieldSort sort;
  sort.lesserFields = 1;
  sort.majorCharacters = 6;
  sort.secondField = 4;
  sort.secondCharacters = 10;
  sort.secondQualifier = "4";
  writeMultiFieldSort("B:", sort);
  // The numbers come first and the two qualifiers last; an absent third field is still written, as
  // 0, 0 and an empty text.
  EXPECT_EQ(readHostFile("drive_b/MLTXSRTX.$$$"), "1,6,4,10,0,0,\"4\",\"\"\r\n");
  std::optional<MultiFieldSort> back = readMultiFieldSort("B:");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->secondField, 4);
  EXPECT_EQ(back->thirdQualifier, "");
  EXPECT_FALSE(readMultiFieldSort("B:").has_value()) << "the reader deletes it";
  unsetenv("KORVINEX_DRIVE_B");
}

TEST(SortLeftovers, RemovedFromTheWorkDrive) {
  ScratchDirectory dir;
  std::filesystem::create_directory("drive_c");
  setenv("KORVINEX_DRIVE_C", (dir.path() + "/drive_c").c_str(), 1);
  // Covers a name in lower case and names with a varying part, such as the run files numbered 1
  // and 12.
  const std::vector<std::string> leftovers = {
      "MLTXSRTX.$$$", "zxyxlefx.$$$", "ZXYXLEFN.$$$", "ZXYXWORX.$$$",
      "ZXYXCOMX.$$$", "ZXYXMX1.$$$",  "ZXYXMX12.$$$", "ZXYXTA7Q.$$$",
  };
  for (const std::string& name : leftovers) writeHostFile("drive_c/" + name, "x\r\n");
  // The hand-off must survive even in the work-drive folder, and "MX1.$$$" shows that the ending
  // of a run file's name is not enough to match.
  const std::vector<std::string> kept = {"ZXYXUESX.$$$", "ZXYXDIMX.$$$", "MX1.$$$", "CUST.DAT"};
  for (const std::string& name : kept) writeHostFile("drive_c/" + name, "keep\r\n");
  removeSortLeftovers("C:");
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator("drive_c"))
    left.push_back(entry.path().filename());
  // A directory is listed in no particular order, so the names are sorted to match the expected
  // list.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left,
            (std::vector<std::string>{"CUST.DAT", "MX1.$$$", "ZXYXDIMX.$$$", "ZXYXUESX.$$$"}));
  removeSortLeftovers("C:");  // nothing there: no error
  unsetenv("KORVINEX_DRIVE_C");
}

}  // namespace
}  // namespace korvinex
