/*
 * Pins the exact bytes of the comparison-values file and the refusal texts for record numbers. The
 * file tests write inside a scratch directory and compare raw bytes, line ends included. The
 * refusal tests run tables of cases through two functions that take plain values, so no console is
 * needed.
 */
#include "korvinex/value_list.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/testing/test_support.h"

namespace korvinex::main_program {
namespace {

using testing::readHostFile;
using testing::ScratchDirectory;

TEST(ComparisonValues, OneQuotedItemALineAsTyped) {
  ScratchDirectory dir;
  // An inner comma, an empty value and a leading blank would change under a writer that trims,
  // skips empty items or splits at commas.
  const std::vector<std::string> values = {"Smith", "A, B", "", " 12.50"};
  writeComparisonValues("", values);
  EXPECT_EQ(readHostFile("ZXYXCOMX.$$$"), "\"Smith\"\r\n\"A, B\"\r\n\"\"\r\n\" 12.50\"\r\n");
}

TEST(ComparisonValues, OnTheWorkDriveAndReplacingAnEarlierFile) {
  ScratchDirectory dir;
  std::filesystem::create_directory("work");
  // Maps drive C to the work folder, so "C:" below must not land in the current directory.
  setenv("KORVINEX_DRIVE_C", (std::filesystem::current_path() / "work").c_str(), 1);
  writeComparisonValues("C:", std::vector<std::string>{"1", "2", "3"});
  writeComparisonValues("C:", std::vector<std::string>{"7"});
  unsetenv("KORVINEX_DRIVE_C");
  EXPECT_EQ(readHostFile("work/ZXYXCOMX.$$$"), "\"7\"\r\n");
  EXPECT_FALSE(std::filesystem::exists("ZXYXCOMX.$$$"));
}

// After 5 with a limit of 100, the accepted numbers run from 6 to 100.
TEST(RecordNumbers, EntryRefusals) {
  struct Case {
    int32_t value, previous, limit;
    std::string_view refusal;
  } cases[] = {
      {1, 0, 100, ""},
      {0, 0, 100, "INVALID CHOICE"},
      {-3, 0, 0, "INVALID CHOICE"},
      {101, 5, 100, "HIGHER NUMBER THAN NUMBER OF RECORDS"},
      {5000, 5, 0, ""},  // no record count (option 4): no upper limit
      {5, 5, 100, "RECORD NUMBER MUST BE HIGHER THAN THE PREVIOUS"},
      {4, 5, 100, "RECORD NUMBER MUST BE HIGHER THAN THE PREVIOUS"},
      {6, 5, 100, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(recordNumberRefusal(c.value, c.previous, c.limit), c.refusal)
        << c.value << " after " << c.previous;
  }
}

// Both neighbours are excluded: place 1, between 3 and 9, takes 4 to 8.
TEST(RecordNumbers, ReviewRefusals) {
  const std::vector<std::string> values = {"3", "5", "9"};
  struct Case {
    size_t i;
    std::string_view answer, refusal;
  } cases[] = {
      {0, "0", "RECORD NUMBER MUST BE HIGHER THAN THE PREVIOUS"},  // the first is compared with 0
      {0, "1", ""},
      {0, "5", "MUST BE LESS THAN THE NEXT VALUE WHICH IS "},
      {1, "3", "RECORD NUMBER MUST BE HIGHER THAN THE PREVIOUS"},
      {1, "8", ""},
      {1, "9", "MUST BE LESS THAN THE NEXT VALUE WHICH IS "},
      {2, "9999", ""},  // the last has no next value
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reviewRefusal(values, c.i, c.answer), c.refusal) << c.i << " " << c.answer;
  }
}

}  // namespace
}  // namespace korvinex::main_program
