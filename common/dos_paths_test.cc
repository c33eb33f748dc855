/*
 * Checks how DOS names become host paths, against a small tree of real files built anew for each
 * test. The fixture creates its files by relative name but maps drive B through the scratch
 * folder's absolute path, so the scratch folder must be the current directory while a test runs.
 * The tables then compare exact strings, so a change in how paths are joined shows up as well as a
 * wrong match.
 */
#include "common/dos_paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/testing/test_support.h"

namespace korvinex {
namespace {

using korvinex::testing::ScratchDirectory;
using korvinex::testing::writeHostFile;

class DosPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::mkdir("Data", 0777);
    ::mkdir("Data/Sub", 0777);
    ::mkdir("drive_b", 0777);
    writeHostFile("Data/Cust.Dat", "x");
    writeHostFile("Data/Sub/LIST.TXT", "x");
    writeHostFile("drive_b/MAIL.DAT", "x");
    writeHostFile("top.dat", "x");
    setenv("KORVINEX_DRIVE_B", (scratch_.path() + "/drive_b").c_str(), 1);
    // A value inherited from the caller's environment would give Q: a base folder and break the
    // unmapped-drive cases.
    unsetenv("KORVINEX_DRIVE_Q");
  }
  // The environment belongs to the whole process and outlives the fixture.
  void TearDown() override { unsetenv("KORVINEX_DRIVE_B"); }
  ScratchDirectory scratch_;
};

TEST_F(DosPathsTest, HostPaths) {
  const std::string b = scratch_.path() + "/drive_b";
  struct Case {
    std::string dos;
    std::string host;
  };
  // ".." stays in the result unfolded, and the next component is looked up through it: CUST.DAT is
  // searched for in Data/Sub/.. and found as Cust.Dat.
  const std::vector<Case> cases = {
      {"TOP.DAT", "top.dat"},
      {"data\\cust.dat", "Data/Cust.Dat"},
      {"DATA\\SUB\\list.txt", "Data/Sub/LIST.TXT"},
      {"Data\\Sub\\..\\CUST.DAT", "Data/Sub/../Cust.Dat"},
      {".\\top.DAT", "./top.dat"},
      // What does not exist is kept as typed, below the part that matched.
      {"DATA\\New.Dat", "Data/New.Dat"},
      {"NODIR\\SUB\\X.DAT", "NODIR/SUB/X.DAT"},
      {"B:mail.dat", b + "/MAIL.DAT"},
      {"b:\\MAIL.DAT", b + "/MAIL.DAT"},
      {"B:new.dat", b + "/new.dat"},
      // An unmapped drive is the current directory; its root the file system's.
      {"Q:TOP.DAT", "top.dat"},
      {"\\tmp", "/tmp"},
      {"Q:\\tmp\\x", "/tmp/x"},
  };
  for (const Case& c : cases) EXPECT_EQ(hostPath(c.dos), c.host) << c.dos;
}

TEST_F(DosPathsTest, MatchingFiles) {
  writeHostFile("Data/cust.bak", "x");
  writeHostFile("Data/README", "x");
  struct Case {
    std::string pattern;
    std::vector<std::string> files;
  };
  // Results come in byte order, capitals first, so cust.bak follows Sub. Directories are matched
  // too. "C?.DAT" finds nothing because "?" takes only the "u" of "Cust", leaving "st" over.
  const std::vector<Case> cases = {
      {"DATA\\*.DAT", {"Data/Cust.Dat"}},
      {"data\\cust.*", {"Data/Cust.Dat", "Data/cust.bak"}},
      {"DATA\\*.*", {"Data/Cust.Dat", "Data/README", "Data/Sub", "Data/cust.bak"}},
      {"DATA\\C?ST.DAT", {"Data/Cust.Dat"}},
      {"DATA\\CUST?.DAT", {"Data/Cust.Dat"}},  // "?" at the end also takes nothing
      {"DATA\\C?.DAT", {}},
      {"DATA\\readme", {"Data/README"}},
      {"DATA\\NONE.DAT", {}},
      {"B:*", {scratch_.path() + "/drive_b/MAIL.DAT"}},
  };
  for (const Case& c : cases) EXPECT_EQ(matchingFiles(c.pattern), c.files) << c.pattern;
}

// Every lookup ignoring case (names, wildcards, programs) takes the name as
// given when it exists, else the first match in byte order.
TEST_F(DosPathsTest, OneLookupOneTieRule) {
  // These three names differ only in case, so the test needs a case-sensitive file system.
  // "mIX.dat" equals none exactly and gets MIX.DAT, the first in byte order.
  writeHostFile("Data/mix.dat", "x");
  writeHostFile("Data/Mix.Dat", "x");
  writeHostFile("Data/MIX.DAT", "x");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"mix.dat", "mix.dat"},   {"Mix.Dat", "Mix.Dat"}, {"mIX.dat", "MIX.DAT"},
      {"cust.dat", "Cust.Dat"}, {"none.dat", ""},
  };
  for (const auto& [name, entry] : cases) {
    EXPECT_EQ(findEntryIgnoringCase("Data", name), entry) << name;
  }
  EXPECT_EQ(hostPath("DATA\\mIX.dat"), "Data/MIX.DAT");
}

TEST_F(DosPathsTest, SameFile) {
  ::symlink("Data", "link");
  EXPECT_TRUE(sameFile("data\\CUST.DAT", "DATA\\cust.dat"));
  EXPECT_TRUE(sameFile("LINK\\CUST.DAT", "DATA\\CUST.DAT"));
  EXPECT_TRUE(sameFile("Data\\Sub\\..\\Cust.Dat", "data\\cust.dat"));
  EXPECT_TRUE(sameFile("B:MAIL.DAT", "drive_b\\mail.dat"));
  EXPECT_FALSE(sameFile("TOP.DAT", "DATA\\CUST.DAT"));
  // Names of files yet to be made: equal paths ignoring case.
  EXPECT_TRUE(sameFile("new.dat", ".\\NEW.DAT"));
  // With neither file there to stat, the paths are compared: the link's folder resolves to Data,
  // and the last components differ only in case.
  EXPECT_TRUE(sameFile("link\\new.dat", "DATA\\NEW.DAT"));
  EXPECT_FALSE(sameFile("new.dat", "new2.dat"));
}

}  // namespace
}  // namespace korvinex
