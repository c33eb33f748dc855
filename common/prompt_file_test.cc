#include "common/prompt_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/record_file.h"
#include "common/testing/test_support.h"
#include "common/work_files.h"

namespace korvinex {
namespace {

using testing::readHostFile;
using testing::ScratchDirectory;
using testing::writeHostFile;

TEST(PromptFile, ReadAndItsFaults) {
  ScratchDirectory dir;
  struct Case {
    std::string bytes;  // empty: no file at all
    PromptFileFault fault;
    std::string type;
    std::vector<std::string> prompts;
  };
  const std::vector<Case> cases = {
      {"3,\"N\"\r\n\"NAME    \"\r\n\"CITY\"\r\n\"AMOUNT  \"\r\n",
       PromptFileFault::None,
       "N",
       {"NAME", "CITY", "AMOUNT"}},
      {"2,\"C\"\r\n\"A\"\r\n\"B\"\r\n", PromptFileFault::WrongCount, "C", {}},
      {"3,\"C\"\r\n\"A\"\r\n\"B\"\r\n", PromptFileFault::Damaged, "C", {"A", "B"}},
      {"\"NAME\",\"C\"\r\n\"A\"\r\n", PromptFileFault::WrongCount, "C", {}},  // no number: 0
      {"", PromptFileFault::NotFound, "", {}},
      {"\x1a", PromptFileFault::NotFound, "", {}},
      // A prompt too long to be read back: refused, not the program's end.
      {"3,\"C\"\r\n\"A\"\r\n\"" + std::string(32761, 'B') + "\"\r\n\"C\"\r\n",
       PromptFileFault::Damaged,
       "C",
       {}},
      {"3,\"" + std::string(40000, 'C') + "\"\r\n", PromptFileFault::Damaged, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.substr(0, 40));
    removeFile("P.PMT");
    if (c.bytes != "") writeHostFile("P.PMT", c.bytes);
    PromptFile file;
    EXPECT_EQ(readPromptFile("p.pmt", 3, file), c.fault);
    EXPECT_EQ(file.lastFieldType, c.type);
    EXPECT_EQ(file.prompts, c.prompts);
  }
}

TEST(PromptFile, WrittenAsItemsAndReadBack) {
  ScratchDirectory dir;
  // The comma checks that quoting keeps a prompt one item; the trailing blanks must reach the file
  // and go only on reading.
  const std::vector<std::string> prompts = {"NAME      ", "ZIP, CITY "};
  writePromptFile("NEW.PMT", "C", prompts);
  EXPECT_EQ(readHostFile("NEW.PMT"), "2,\"C\"\r\n\"NAME      \"\r\n\"ZIP, CITY \"\r\n");
  PromptFile file;
  EXPECT_EQ(readPromptFile("NEW.PMT", 2, file), PromptFileFault::None);
  EXPECT_EQ(file.prompts, (std::vector<std::string>{"NAME", "ZIP, CITY"}));
}

TEST(PromptFile, TheHistoryKeepsTheLastEight) {
  ScratchDirectory dir;
  EXPECT_TRUE(readPromptHistory().empty());
  std::string bytes;
  std::vector<std::string> eight;
  for (int i = 1; i <= 8; ++i) {
    eight.push_back("F" + std::to_string(i) + ".PMT");
    bytes += "\"F" + std::to_string(i) + ".PMT\"\r\n";
  }
  writeHostFile(std::string(kPromptHistoryFile), bytes);
  const std::vector<std::string> atStart = readPromptHistory();
  EXPECT_EQ(atStart, eight);
  recordInPromptHistory(atStart, "F3.PMT");  // listed: nothing changes
  recordInPromptHistory(atStart, "");
  EXPECT_EQ(readHostFile(std::string(kPromptHistoryFile)), bytes);
  // A ninth name drops the oldest; of two new names in one run the last stays.
  recordInPromptHistory(atStart, "NINE.PMT");
  recordInPromptHistory(atStart, "TEN.PMT");
  std::vector<std::string> expected(eight.begin() + 1, eight.end());
  expected.push_back("TEN.PMT");
  EXPECT_EQ(readPromptHistory(), expected);

  // A name too long to be read back: no history, and the next name recorded
  // makes a new one.
  writeHostFile(std::string(kPromptHistoryFile),
                "\"F1.PMT\"\r\n\"" + std::string(32761, 'F') + "\"\r\n");
  EXPECT_TRUE(readPromptHistory().empty());
  recordInPromptHistory(readPromptHistory(), "NEW.PMT");
  EXPECT_EQ(readPromptHistory(), std::vector<std::string>{"NEW.PMT"});
}

// A device is no prompt file: it is never read (\DEV\ZERO has no end).
TEST(PromptFile, ADeviceIsNotFound) {
  ScratchDirectory dir;
  if (access("/dev/zero", R_OK) != 0) GTEST_SKIP() << "no /dev/zero";
  PromptFile file;
  EXPECT_EQ(readPromptFile("\\DEV\\ZERO", 3, file), PromptFileFault::NotFound);
}

}  // namespace
}  // namespace korvinex
