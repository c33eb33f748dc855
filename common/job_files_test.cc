#include "common/job_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/terminal.h"
#include "common/testing/test_support.h"

namespace korvinex {
namespace {

using testing::ScratchDirectory;
using testing::writeHostFile;

bool present(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

class JobFilesTest : public ::testing::Test {
 protected:
  void SetUp() override { forgetJobFiles(); }
  void TearDown() override {
    forgetJobFiles();
    unsetenv("KORVINEX_DRIVE_B");
  }
  ScratchDirectory scratch_;
};

// The claimed names go, in the current folder and on a drive, whatever
// their case and whether they were there at the claim; a wildcard takes
// every file it matches. Other files stay, and so does anything but a
// regular file under a claimed name.
TEST_F(JobFilesTest, TheClaimedFilesGoAndNothingElse) {
  std::filesystem::create_directory("WORK");
  setenv("KORVINEX_DRIVE_B", "WORK", 1);
  writeHostFile("ZXYXUESX.$$$", "job\r\n");
  claimJobFile("ZXYXUESX.$$$");
  claimJobFile("qvzxyxlo.$$$");
  claimJobFile("B:ZXYXMX*.$$$");
  claimJobFile("B:ZXYXMX*.$$$");  // a second claim of the same changes nothing
  // Made after the claims, some in another case.
  writeHostFile("QVZXYXLO.$$$", "");
  writeHostFile("WORK/ZXYXMX1.$$$", "1\r\n");
  writeHostFile("WORK/zxyxmx12.$$$", "12\r\n");
  // Not claimed, or no regular file.
  writeHostFile("ZXYXWORX.$$$", "keys\r\n");
  writeHostFile("WORK/ZXYXWORX.$$$", "keys\r\n");
  writeHostFile("WORK/VICTIM.TXT", "precious\r\n");
  ASSERT_EQ(::symlink("VICTIM.TXT", "WORK/ZXYXMX2.$$$"), 0);
  std::filesystem::create_directory("WORK/ZXYXMX3.$$$");

  removeJobFiles();
  for (const char* gone : {"ZXYXUESX.$$$", "QVZXYXLO.$$$", "WORK/ZXYXMX1.$$$", "WORK/zxyxmx12.$$$"})
    EXPECT_FALSE(present(gone)) << gone;
  for (const char* kept : {"ZXYXWORX.$$$", "WORK/ZXYXWORX.$$$", "WORK/VICTIM.TXT",
                           "WORK/ZXYXMX2.$$$", "WORK/ZXYXMX3.$$$"})
    EXPECT_TRUE(present(kept)) << kept;
  removeJobFiles();  // nothing left to remove: nothing happens
}

// The status a child ends with after SIGNAL, the handlers of the programs
// installed and the claim of JOB.$$$ made.
int statusAfter(int signalNumber) {
  const pid_t child = ::fork();
  if (child == 0) {
    claimJobFile("JOB.$$$");
    setBreakCleanup(removeJobFiles);
    installSignalHandlers();
    ::raise(signalNumber);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return status;
}

// Ctrl-C takes the claimed files with the program; a kill leaves them, as
// a restart of the sort needs them.
TEST_F(JobFilesTest, CtrlCRemovesThemAndAKillLeavesThem) {
  writeHostFile("JOB.$$$", "job\r\n");
  const int killed = statusAfter(SIGTERM);
  EXPECT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGTERM);
  EXPECT_TRUE(present("JOB.$$$"));
  const int broken = statusAfter(SIGINT);
  EXPECT_TRUE(WIFEXITED(broken) && WEXITSTATUS(broken) == 130);
  EXPECT_FALSE(present("JOB.$$$"));
}

}  // namespace
}  // namespace korvinex
