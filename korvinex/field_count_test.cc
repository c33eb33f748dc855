/*
 * Exercises the field count and the name refusals with files written into a scratch folder. A
 * count test sets up the folder and a scripted console first, because testFieldCount draws its box
 * and writes a test file of its own. The data file is then written and counted, and the result
 * compared with the expected values. The name test needs no console, as the refusal functions
 * return a text and draw nothing.
 */
#include "korvinex/field_count.h"

#include <gtest/gtest.h>

#include "common/dos_paths.h"
#include "common/errors.h"
#include "common/record_file.h"
#include "common/testing/scripted_console.h"
#include "common/work_files.h"

namespace korvinex::main_program {
namespace {

using testing::errorCodeOf;
using testing::ScratchDirectory;
using testing::ScriptedConsole;
using testing::writeHostFile;

struct FieldCase {
  std::string firstLine;
  int32_t fields;
  // Follows the last character that is not a blank: a quote gives "C", any other "N", so "A,B,"
  // gives "N" for its closing comma.
  std::string type;
};

TEST(FieldCountTest, CountsItemsOfTheFirstRecordAndItsLastFieldType) {
  const FieldCase cases[] = {
      {"SMITH,\"1 MAIN ST, APT 2\",42", 3, "N"},  // the quoted comma does not count
      {"\"A\",\"B\"   ", 2, "C"},                 // trailing blanks are passed over
      {"A,B,", 3, "N"},                           // the last field is empty
      {"", 1, ""},                                // an empty line is one empty field
      {"   ", 1, ""},
      {"\"ONLY\"", 1, "C"},
      {"a,\"b,c\",\"d,e\",f", 4, "N"},
  };
  for (const FieldCase& c : cases) {
    ScratchDirectory dir;
    ScriptedConsole screen("");
    // The second record has two fields of its own, which must not add to the count.
    writeHostFile("DATA.TXT", c.firstLine + "\r\nNEXT,LINE\r\n");
    FieldCount result = testFieldCount("data.txt");
    EXPECT_EQ(result.fields, c.fields) << c.firstLine;
    EXPECT_EQ(result.lastFieldType, c.type) << c.firstLine;
    EXPECT_TRUE(matchingFiles(kFieldTestFile).empty()) << "test file left behind";
    EXPECT_EQ(screen.row(12).substr(25, 28), "Testing for Number of Fields");
  }
}

// A full current folder: "DW" for the error screen, and no test file left.
TEST(FieldCountTest, AFullDiskLeavesNoTestFile) {
  ScratchDirectory dir;
  ScriptedConsole screen("");
  writeHostFile("DATA.TXT", "A,B\r\n");
  // Set after the data file is written, so that the refusal meets the test file. EXPECT_EQ carries
  // on after a failure, so the reset to nullptr below is still reached.
  setDiskWriteForTesting(testing::writeRefusedDiskFull);
  EXPECT_EQ(errorCodeOf([&] { testFieldCount("DATA.TXT"); }), "DW");
  setDiskWriteForTesting(nullptr);
  EXPECT_TRUE(matchingFiles(kFieldTestFile).empty());
}

TEST(FieldCountTest, AFileThatCannotBeOpenedIsOneEmptyField) {
  ScratchDirectory dir;
  ScriptedConsole screen("");
  // No line is read, so an empty one goes into the test file, and std::max keeps the count at 1 at
  // least.
  FieldCount result = testFieldCount("MISSING.TXT");
  EXPECT_EQ(result.fields, 1);
  EXPECT_EQ(result.lastFieldType, "");
}

TEST(FieldCountTest, FortyOneFieldsAreCounted) {
  ScratchDirectory dir;
  ScriptedConsole screen("");
  // Builds "1,2,...,41": 40 commas, so up to 41 items are tried. The limit of 40 belongs to
  // testJobFields, not to the count.
  std::string line = "1";
  for (int i = 2; i <= 41; ++i) line += "," + std::to_string(i);
  writeHostFile("WIDE.TXT", line + "\r\n");
  EXPECT_EQ(testFieldCount("WIDE.TXT").fields, 41);
}

TEST(JobNames, SameFileHoweverWritten) {
  ScratchDirectory dir;
  writeHostFile("DATA.TXT", "x\r\n");
  JobParameters job;
  job.inputFile = "DATA.TXT";
  EXPECT_EQ(mergeNameRefusal(job, "DATA.TXT"), "THE TWO FILES TO PROCESS MUST BE DIFFERENT");
  EXPECT_EQ(mergeNameRefusal(job, "data.txt"), "THE TWO FILES TO PROCESS MUST BE DIFFERENT");
  EXPECT_EQ(mergeNameRefusal(job, "OTHER.TXT"), "");
  EXPECT_EQ(outputNameRefusal(job, ".\\Data.Txt"),
            "OUTPUT FILE MUST BE DIFFERENT FROM INPUT FILE(S)");
  job.mergeFile = "MERGE.TXT";
  EXPECT_EQ(outputNameRefusal(job, "merge.txt"),
            "OUTPUT FILE MUST BE DIFFERENT FROM INPUT FILE(S)");
  job.outputFile = "OUT.TXT";
  // Neither exists yet: creation would make them one file.
  EXPECT_EQ(rejectNameRefusal(job, "out.txt"), "BOTH OUTPUT FILES HAVE THE SAME NAME");
  EXPECT_EQ(rejectNameRefusal(job, "data.txt"), "OUTPUT FILE HAS SAME NAME AS INPUT FILE");
  EXPECT_EQ(rejectNameRefusal(job, "MERGE.TXT"), "OUTPUT FILE HAS SAME NAME AS MERGE FILE");
  EXPECT_EQ(rejectNameRefusal(job, "REJECT.TXT"), "");
}

}  // namespace
}  // namespace korvinex::main_program
