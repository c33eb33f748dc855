#include "common/programs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "common/errors.h"
#include "common/record_file.h"
#include "common/testing/test_support.h"

namespace korvinex {
namespace {

using testing::makeExecutable;
using testing::readHostFile;
using testing::ScopedEnv;
using testing::ScratchDirectory;
using testing::writeHostFile;

// The code chainTo raises, or "-> program" for the chain it asks for.
std::string chainOutcome(const std::string& program) {
  try {
    chainTo(program);
  } catch (const RuntimeError& e) {
    EXPECT_EQ(lastErrorCode(), e.code);
    return e.code;
  } catch (const ChainRequest& request) {
    return "-> " + request.program;
  }
  return "returned";
}

TEST(ChainTo, CodesForEveryKindOfName) {
  ScratchDirectory home;
  ScopedEnv env("KORVINEX_HOME", home.path().c_str());
  makeExecutable(home.path() + "/korvine1", "#!/bin/sh\n");
  makeExecutable(home.path() + "/KORVINE2", "#!/bin/sh\n");
  std::filesystem::create_directory(home.path() + "/korvine3");
  struct Case {
    const char* name;
    const char* outcome;
  } cases[] = {
      {"KORVINE1.EXE", "chain"},
      {"korvine1.exe", "chain"},
      {"KORVINE2.EXE", "chain"},      // the file is matched ignoring case
      {"B:KORVINE1.EXE", "chain"},    // 14 characters; programs live in the program directory
      {"\\BIN\\KORVINE1.EXE", "IF"},  // 17 characters
      {"", "IF"},
      {"KORVINE1X.EXE", "IF"},  // nine characters before the dot
      {"KORVINE1.EXEC", "IF"},
      {"KORV INE.EXE", "IF"},
      {"KORV*.EXE", "IF"},
      {"KORVINE1.COM", "CT"},
      {"KORVINE1.BAT", "CT"},
      {"KORVINE4.EXE", "CM"},
      {"KORVINE3.EXE", "CM"},  // a directory is no program
      {"KORVINE5.OVR", "CM"},  // no such overlay linked in
      {"KORVINE5", "CM"},      // no extension: an overlay
  };
  for (const Case& c : cases) {
    std::string expected =
        c.outcome == std::string("chain") ? std::string("-> ") + c.name : c.outcome;
    EXPECT_EQ(chainOutcome(c.name), expected) << c.name;
  }
}

TEST(ChainTo, OverlayRunsInPlaceAndLeavesByChaining) {
  ScratchDirectory home;
  ScopedEnv env("KORVINEX_HOME", home.path().c_str());
  makeExecutable(home.path() + "/korvinex", "#!/bin/sh\n");
  int calls = 0;
  registerOverlay("korvine7.ovr", [&] {
    ++calls;
    chainTo("KORVINEX.EXE");
  });
  EXPECT_EQ(chainOutcome("KORVINE7.OVR"), "-> KORVINEX.EXE");
  EXPECT_EQ(chainOutcome("KORVINE7"), "-> KORVINEX.EXE");
  EXPECT_EQ(calls, 2);
}

TEST(ProgramDirectory, HomeOrTheExecutablesFolder) {
  {
    ScopedEnv env("KORVINEX_HOME", "/opt/korvinex/bin");
    EXPECT_EQ(programDirectory(), "/opt/korvinex/bin");
  }
  ScopedEnv env("KORVINEX_HOME", nullptr);
  std::string self = std::filesystem::canonical("/proc/self/exe").string();
  EXPECT_EQ(programDirectory(), self.substr(0, self.rfind('/')));
}

TEST(GetEnvironment, ExactNameFirstMatch) {
  ScopedEnv a("KORVINEX_T_VAR", "one=two");
  ScopedEnv b("korvinex_t_var", "lower");
  ScopedEnv c("KORVINEX_T_VARX", "longer");
  ScopedEnv d("KORVINEX_T_EMPTY", "");
  EXPECT_EQ(getEnvironment("KORVINEX_T_VAR"), "one=two");
  EXPECT_EQ(getEnvironment("korvinex_t_var"), "lower");
  EXPECT_EQ(getEnvironment("KORVINEX_T_VA"), "");
  EXPECT_EQ(getEnvironment("KORVINEX_T_EMPTY"), "");
  EXPECT_EQ(getEnvironment("KORVINEX_T_NONE"), "");
  EXPECT_EQ(getEnvironment(""), "");
}

TEST(RunProgram, StartsTheChildAndReportsAFailedStart) {
  ScratchDirectory dir;
  makeExecutable(dir.path() + "/child",
                 "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > args.txt\nexit 7\n");
  // A child that ran counts as started whatever its status.
  EXPECT_EQ(runProgram(dir.path() + "/child", ""), 0);
  EXPECT_EQ(readHostFile("args.txt"), "0|");
  // The command line reaches the child as words, no shell in between.
  EXPECT_EQ(runProgram(dir.path() + "/child", "/C  DIR;rm x $(id)"), 0);
  EXPECT_EQ(readHostFile("args.txt"), "4|/C|DIR;rm|x|$(id)|");
  EXPECT_EQ(runProgram("", ""), 2);
  EXPECT_EQ(runProgram(dir.path() + "/missing", ""), 2);
  writeHostFile(dir.path() + "/garbage", std::string("\x7f\x01\x02 not a program"));
  chmod((dir.path() + "/garbage").c_str(), 0755);
  EXPECT_NE(runProgram(dir.path() + "/garbage", ""), 0);
}

#ifdef CHAIN_PROBE
// A throw-away program directory holding the probe as "korvinex" and
// "korvine1"; the probe chains KORVINE1 with keys on standard input.
class ChainProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = dir_.path() + "/bin";
    std::filesystem::create_directory(home_);
    std::filesystem::create_symlink(CHAIN_PROBE, home_ + "/korvinex");
    std::filesystem::create_symlink(CHAIN_PROBE, home_ + "/korvine1");
    std::filesystem::create_symlink(CHAIN_PROBE, home_ + "/korvine4");
  }

  // Runs the probe's "korvinex" (or another of its names) with the keys on a
  // pipe or in a file; the exit status. With breakPending it starts with a
  // Ctrl-C held back, as one pressed while a program chains it.
  int run(const std::string& keys, const std::string& chain, bool pipeInput,
          const char* name = "korvinex", bool breakPending = false) {
    writeHostFile("keys.txt", keys);
    int fds[2] = {-1, -1};
    if (pipeInput && pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
      setenv("KORVINEX_HOME", home_.c_str(), 1);
      setenv("KORVINEX_CONSOLE", "script", 1);
      setenv("KORVINEX_SCREEN_LOG", "screen.log", 1);
      setenv("PROBE_CHAIN", chain.c_str(), 1);
      int in = pipeInput ? fds[0] : open("keys.txt", O_RDONLY);
      dup2(in, 0);
      if (pipeInput) close(fds[1]);
      int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(err, 2);
      if (breakPending) {
        sigset_t breaks;
        sigemptyset(&breaks);
        sigaddset(&breaks, SIGINT);
        sigprocmask(SIG_BLOCK, &breaks, nullptr);
        raise(SIGINT);
      }
      std::string program = home_ + "/" + name;
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(126);
    }
    if (pipeInput) {
      close(fds[0]);
      // All keys are there before the program looks: it reads ahead from the pipe.
      (void)!write(fds[1], keys.data(), keys.size());
      close(fds[1]);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  ScratchDirectory dir_;
  std::string home_;
};

TEST_F(ChainProbe, KeysTypedAfterTheChainReachTheNextProgram) {
  for (bool pipeInput : {true, false}) {
    std::filesystem::remove("probe.out");
    EXPECT_EQ(run("AHELLO\r", "KORVINE1.EXE", pipeInput), 0) << readHostFile("stderr.txt");
    EXPECT_EQ(readHostFile("probe.out"), "korvinex:A\nkorvine1:HELLO\n") << pipeInput;
  }
  std::string log = readHostFile("screen.log");
  EXPECT_NE(log.find("=== KORVINEX chain 2 "), std::string::npos) << log;
  EXPECT_NE(log.find("=== KORVINE1 end "), std::string::npos) << log;
}

// Where control goes when a program leaves its work: the exit statuses, and a
// module's way back to the main menu by chaining KORVINEX.
TEST_F(ChainProbe, EveryWayOut) {
  struct Case {
    const char* keys;
    int status;
    const char* notes;
    const char* logged;  // in the last snapshot
  } cases[] = {
      {"AMENU\rQ", 0, "korvinex:A\nkorvine1:MENU\nkorvinex:Q\n", "=== KORVINEX end"},
      {"ADW\r\rQ", 0, "korvinex:A\nkorvine1:DW\nkorvinex:Q\n", "=== KORVINEX end"},
      {"AOE\r", 1, "korvinex:A\nkorvine1:OE\n", "ERROR OE\n"},
      {"A", 3, "korvinex:A\n", "=== KORVINE1 end"},
      {"\x03", 130, "", "=== KORVINEX end"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove("probe.out");
    std::filesystem::remove("screen.log");
    EXPECT_EQ(run(c.keys, "KORVINE1.EXE", true), c.status) << c.keys;
    EXPECT_EQ(readHostFile("probe.out"), c.notes) << c.keys;
    std::string log = readHostFile("screen.log");
    std::string last = log.substr(std::min(log.rfind("=== "), log.size()));
    EXPECT_NE(last.find(c.logged), std::string::npos) << c.keys << "\n" << last;
    if (std::string(c.keys) == "ADW\r\rQ") {
      EXPECT_NE(log.find("\nError DW\nTouch return to continue..."), std::string::npos) << log;
    }
  }
}

// Ctrl-C is held back from before the exec of a chain until the next
// program's console is up; one pressed meanwhile is then handled as that
// program handles breaks: the end (status 130, the last snapshot) or, where
// breaks are refused, a marked break.
TEST_F(ChainProbe, CtrlCIsHeldBackAcrossTheChain) {
  EXPECT_EQ(run("AHELLO\r", "KORVINE1.EXE", false), 0) << readHostFile("stderr.txt");
  EXPECT_EQ(readHostFile("breaks.out"),
            "korvinex:free\nkorvinex:free\nkorvine1:held\nkorvine1:free\n");

  std::filesystem::remove("screen.log");
  std::filesystem::remove("probe.out");
  EXPECT_EQ(run("AHELLO\r", "KORVINE1.EXE", false, "korvine1", true), 130);
  EXPECT_FALSE(std::filesystem::exists("probe.out"));
  std::string log = readHostFile("screen.log");
  EXPECT_EQ(log.rfind("=== "), log.find("=== KORVINE1 end 1 ")) << log;

  EXPECT_EQ(run("HELLO\r", "", false, "korvine4", true), 0) << readHostFile("stderr.txt");
  EXPECT_EQ(readHostFile("probe.out"), "korvine4:break\nkorvine4:HELLO\n");
}

// Ctrl-C as a signal while an output is half written: the old file stays
// whole and nothing is left beside it.
TEST_F(ChainProbe, CtrlCDuringAnOutputKeepsTheOldFile) {
  writeHostFile("OUT.TXT", "OLD\r\n");
  EXPECT_EQ(run("AOUT\r", "KORVINE1.EXE", false), 130);
  EXPECT_EQ(readHostFile("OUT.TXT"), "OLD\r\n");
  for (const auto& entry : std::filesystem::directory_iterator("."))
    EXPECT_FALSE(entry.path().filename().string().ends_with(".$$$")) << entry.path();
}

TEST_F(ChainProbe, ChainFailuresEndOnTheErrorScreen) {
  // An executable that cannot be run stands for a program file that cannot be read.
  makeExecutable(home_ + "/korvine3", std::string("\x01\x02garbage", 9));
  struct Case {
    const char* program;
    const char* lines;
  } cases[] = {
      {"KORVINE2.EXE", "ERROR CM\nPROGRAM MODULE NOT ON LOGGED-ON DISK\n"},
      {"KORVINE1.COM", "ERROR CT\n"},
      {"KORVINE3.EXE", "ERROR CY\n"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove("screen.log");
    EXPECT_EQ(run("A", c.program, true), 1) << c.program;
    std::string log = readHostFile("screen.log");
    size_t end = log.rfind("=== KORVINEX end ");
    ASSERT_NE(end, std::string::npos) << log;
    std::string last = log.substr(end);
    EXPECT_NE(last.find(c.lines), std::string::npos) << last;
    EXPECT_NE(last.find("\nKORVINEX SESSION ENDED\n"), std::string::npos) << last;
  }
}
#endif

}  // namespace
}  // namespace korvinex
