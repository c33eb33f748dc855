// The start of KORVINE4: what it reads before the job.
#include "data_entry/start.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/record_file.h"
#include "common/testing/test_support.h"
#include "common/work_files.h"

namespace korvinex::korvine4 {
namespace {

using korvinex::testing::ScratchDirectory;
using korvinex::testing::writeHostFile;

TEST(Start, AbbreviationTable) {
  ScratchDirectory scratch;
  struct Case {
    std::string globals;  // empty: no file
    std::vector<std::pair<std::string, std::string>> entries;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"NY,NEW YORK\r\nCA,\"CALIFORNIA, USA\"\r\n",
       {{"NY", "NEW YORK"}, {"CA", "CALIFORNIA, USA"}}},
      // Blank lines after the last entry are none.
      {"NY,NEW YORK\r\n\r\n\r\n", {{"NY", "NEW YORK"}}},
      // A line of another count: the table is not used at all, as when the
      // file ended before its entries.
      {"NY,NEW YORK\r\nCA\r\nTX,TEXAS\r\n", {}},
      {"NY,NEW,YORK\r\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.globals);
    removeFile(kAbbreviationFile);
    if (!c.globals.empty()) writeHostFile(std::string(kAbbreviationFile), c.globals);
    std::vector<std::pair<std::string, std::string>> read;
    for (const Abbreviation& entry : readAbbreviations())
      read.emplace_back(entry.abbreviation, entry.replacement);
    EXPECT_EQ(read, c.entries);
  }
}

}  // namespace
}  // namespace korvinex::korvine4
