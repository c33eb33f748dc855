#include "common/dos.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/record_file.h"
#include "common/testing/test_support.h"

namespace korvinex {
namespace {

using testing::readHostFile;
using testing::ScratchDirectory;
using testing::writeHostFile;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    if (old != nullptr) old_ = old;
    had_ = old != nullptr;
    if (value != nullptr)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_)
      setenv(name_.c_str(), old_.c_str(), 1);
    else
      unsetenv(name_.c_str());
  }

 private:
  std::string name_;
  std::string old_;
  bool had_ = false;
};

void makeExecutable(const std::string& path, const std::string& bytes) {
  writeHostFile(path, bytes);
  chmod(path.c_str(), 0755);
}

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

// The code and the name of the error a printer operation raises, or "none".
template <typename Operation>
std::string printerFailure(Operation operation) {
  try {
    operation();
  } catch (const RuntimeError& e) {
    return e.code + " " + e.name;
  }
  return "none";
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

TEST(Printer, FileDestinationIsAppendedTo) {
  ScratchDirectory dir;
  {
    ScopedEnv env("KORVINEX_PRINTER", nullptr);
    EXPECT_EQ(printerDestination(), "PRINTER.TXT");
    EXPECT_TRUE(printerDestinationReady());
    EXPECT_FALSE(std::filesystem::exists("PRINTER.TXT")) << "asking must not create it";
    printerWrite("LINE 1\r\n");
    printerWrite("LINE 2\r\n");
    closePrinterJob();
    printerWrite("LINE 3\r\n");
    closePrinterJob();
    EXPECT_EQ(readHostFile("PRINTER.TXT"), "LINE 1\r\nLINE 2\r\nLINE 3\r\n");
  }
  std::filesystem::create_directory("adir");
  ScopedEnv env("KORVINEX_PRINTER", "adir");
  EXPECT_FALSE(printerDestinationReady());
  ScopedEnv missing("KORVINEX_PRINTER", "nodir/out.prn");
  EXPECT_FALSE(printerDestinationReady());
  EXPECT_EQ(printerFailure([] { printerWrite("x"); }), "DW nodir/out.prn");
}

TEST(Printer, CommandDestinationGetsEachJob) {
  ScratchDirectory dir;
  {
    ScopedEnv env("KORVINEX_PRINTER", "|cat >> jobs.txt; echo END >> jobs.txt");
    EXPECT_TRUE(printerDestinationReady());
    std::string big(20000, 'x');
    printerWrite("A\r\n");
    printerWrite(big);
    closePrinterJob();
    printerWrite("B\r\n");
    closePrinterJob();
    EXPECT_EQ(readHostFile("jobs.txt"), "A\r\n" + big + "END\nB\r\nEND\n");
  }
  {
    ScopedEnv env("KORVINEX_PRINTER", "|no-such-print-command-here -x");
    EXPECT_FALSE(printerDestinationReady());
  }
  // A command that stops reading, or fails: the lost output is an error that
  // names the command, not a success.
  for (const char* command : {"|exit 0", "|cat >/dev/null; exit 1"}) {
    ScopedEnv env("KORVINEX_PRINTER", command);
    EXPECT_EQ(printerFailure([] {
                for (int i = 0; i < 100; ++i) printerWrite(std::string(8192, 'y'));
                closePrinterJob();
              }),
              std::string("DW ") + command);
    closePrinterJob();  // the job is gone after the failure
  }
}

// A print command for the tests, made in the current directory: each job's
// bytes into job-N.prn, and at the end of each job a line "N" into jobs.log.
constexpr const char* kRecordingCommand = "|./record-job -d TEST";
void makeRecordingCommand() {
  makeExecutable("record-job",
                 "#!/bin/sh\n"
                 "n=$(( $(cat jobs.log 2>/dev/null | wc -l) + 1 ))\n"
                 "cat > job-$n.prn\n"
                 "echo $n >> jobs.log\n");
}

// The error a failing print job raises, with its detail.
template <typename Operation>
RuntimeError printerError(Operation operation) {
  try {
    operation();
  } catch (const RuntimeError& e) {
    closePrinterJob();
    return e;
  }
  return {};
}

TEST(Printer, DeliveredOutputEndsACommandsJobAndIsWrittenToAFile) {
  ScratchDirectory dir;
  makeRecordingCommand();
  {
    ScopedEnv env("KORVINEX_PRINTER", kRecordingCommand);
    printerWrite("LABEL 1\r\n");
    deliverPrinterOutput();
    EXPECT_FALSE(printerJobOpen());
    EXPECT_EQ(readHostFile("jobs.log"), "1\n");
    EXPECT_EQ(readHostFile("job-1.prn"), "LABEL 1\r\n");
    // Written out without an end: the command has the bytes, the job goes on.
    printerWrite("LABEL 2\r\n");
    writePrinterOutput();
    EXPECT_TRUE(printerJobOpen());
    printerWrite("LABEL 3\r\n");
    closePrinterJob();
    EXPECT_EQ(readHostFile("jobs.log"), "1\n2\n");
    EXPECT_EQ(readHostFile("job-2.prn"), "LABEL 2\r\nLABEL 3\r\n");
    deliverPrinterOutput();  // nothing open: no empty job
    EXPECT_EQ(readHostFile("jobs.log"), "1\n2\n");
  }
  ScopedEnv env("KORVINEX_PRINTER", "out.prn");
  printerWrite("LABEL 1\r\n");
  deliverPrinterOutput();
  EXPECT_TRUE(printerJobOpen());
  EXPECT_EQ(readHostFile("out.prn"), "LABEL 1\r\n");
  printerWrite("LABEL 2\r\n");
  closePrinterJob();
  EXPECT_EQ(readHostFile("out.prn"), "LABEL 1\r\nLABEL 2\r\n");
}

TEST(Printer, AFailingCommandsLastErrorLineIsTheDetail) {
  ScratchDirectory dir;
  // The command's standard error must not reach the program's screen.
  const int savedError = dup(STDERR_FILENO);
  const int capture = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(capture, STDERR_FILENO);
  struct Case {
    const char* destination;
    const char* detail;
  } cases[] = {
      {"|cat >/dev/null; echo 'lp: warming up' >&2; "
       "printf 'lp: Destination \"PDF\" is not accepting jobs.\\r\\n\\n' >&2; exit 1",
       "lp: Destination \"PDF\" is not accepting jobs."},
      {"|cat >/dev/null; exit 2", ""},
      {"|no-such-print-command -d PDF", "Print command not found: no-such-print-command"},
      {"|cat >/dev/null; printf 'bad\\033[2Jscreen' >&2; kill -9 $$", "bad [2Jscreen"},
  };
  std::vector<RuntimeError> errors;
  for (const Case& c : cases) {
    ScopedEnv env("KORVINEX_PRINTER", c.destination);
    errors.push_back(printerError([] {
      printerWrite("A\r\n");
      closePrinterJob();
    }));
  }
  dup2(savedError, STDERR_FILENO);
  close(savedError);
  close(capture);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(errors[i].code, "DW") << cases[i].destination;
    EXPECT_EQ(errors[i].name, cases[i].destination);
    EXPECT_EQ(errors[i].detail, cases[i].detail);
  }
  EXPECT_EQ(readHostFile("stderr.txt"), "");
}

TEST(Printer, FormFeedEndsEachJobOnce) {
  ScratchDirectory dir;
  ScopedEnv destination("KORVINEX_PRINTER", "out.prn");
  {
    ScopedEnv pageEnd("KORVINEX_PAGE_END", "formfeed");
    EXPECT_TRUE(pagesEndWithFormFeed());
    printerWrite("PAGE 1\r\n");
    closePrinterJob();
    printerWrite("PAGE 2\r\n\f");  // ended by its own form feed already
    closePrinterJob();
    closePrinterJob();  // no job: no form feed
  }
  ScopedEnv pageEnd("KORVINEX_PAGE_END", "lines");
  EXPECT_FALSE(pagesEndWithFormFeed());
  printerWrite("PAGE 3\r\n");
  closePrinterJob();
  EXPECT_EQ(readHostFile("out.prn"), "PAGE 1\r\n\fPAGE 2\r\n\fPAGE 3\r\n");
}

TEST(Printer, ANamedPipeIsReadyOnlyWithAReader) {
  ScratchDirectory dir;
  ASSERT_EQ(mkfifo("printer.pipe", 0644), 0);
  ScopedEnv env("KORVINEX_PRINTER", "printer.pipe");
  // Nobody reads: a printer that is not ready, never a hang.
  EXPECT_FALSE(printerDestinationReady());
  EXPECT_EQ(printerFailure([] { printerWrite("x"); }), "DW printer.pipe");
  closePrinterJob();

  // A reader that takes a little at a time gets every byte, and the pipe
  // opened for the check is the one written: the reader never sees an end
  // between the check and the job.
  int started[2];
  ASSERT_EQ(pipe(started), 0);
  pid_t reader = fork();
  if (reader == 0) {
    int in = open("printer.pipe", O_RDONLY | O_NONBLOCK);
    fcntl(in, F_SETFL, 0);
    (void)!write(started[1], "x", 1);
    int out = open("received.prn", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    char buffer[512];
    ssize_t n;
    bool any = false;
    // Before a writer comes the pipe reads as ended too.
    while ((n = read(in, buffer, sizeof buffer)) > 0 || !any) {
      if (n > 0) (void)!write(out, buffer, static_cast<size_t>(n));
      any = any || n > 0;
      usleep(200);
    }
    (void)!write(out, "<END>", 5);
    _exit(0);
  }
  char byte;
  ASSERT_EQ(read(started[0], &byte, 1), 1);
  EXPECT_TRUE(printerDestinationReady());
  std::string big;
  for (int i = 0; i < 4000; ++i) big += "LINE " + std::to_string(i) + "\r\n";
  printerWrite(big);
  closePrinterJob();
  int status = 0;
  waitpid(reader, &status, 0);
  EXPECT_EQ(readHostFile("received.prn"), big + "<END>");
}

// A process that has ended (gone, or a zombie nobody has reaped yet).
bool processEnded(const std::string& pid) {
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const size_t close = line.rfind(')');
  return close != std::string::npos && line.compare(close + 2, 1, "Z") == 0;
}

TEST(Printer, AStoppedWaitEndsTheCommand) {
  ScratchDirectory dir;
  // Commands that take their input and then never end: one deaf to SIGTERM,
  // one that leaves a process deaf to it behind when SIGTERM ends the shell.
  for (const char* command :
       {"|cat > job.prn; echo $$ > left.pid; trap '' TERM; sleep 600",
        "|cat > job.prn; sh -c 'trap \"\" TERM; echo $$ > left.pid; exec sleep 600' & wait"}) {
    ScopedEnv env("KORVINEX_PRINTER", command);
    std::filesystem::remove("job.prn");
    std::filesystem::remove("left.pid");
    // Stopped once the command has all of the job.
    setPrinterWaitStop([] {
      return readHostFile("job.prn") == "RECORD 1\r\n" && std::filesystem::exists("left.pid");
    });
    printerWrite("RECORD 1\r\n");
    RuntimeError error = printerError([] { closePrinterJob(); });
    setPrinterWaitStop(nullptr);
    EXPECT_EQ(error.code, "DW") << command;
    EXPECT_FALSE(printerJobOpen());
    EXPECT_EQ(readHostFile("job.prn"), "RECORD 1\r\n");
    std::string pid = readHostFile("left.pid");
    pid.erase(pid.find_last_not_of("\n") + 1);
    while (!processEnded(pid)) usleep(1000);  // nothing of the command stays
  }
}

TEST(LargestFreeBlock, BoundedByTheAddressSpaceLimit) {
  int64_t free = largestFreeBlock();
  EXPECT_GT(free, 0);
  EXPECT_LE(free, 2147483647);
  // Under a tight address-space limit only what is left of it is offered.
  EXPECT_EXIT(
      {
        struct rlimit limit;
        getrlimit(RLIMIT_AS, &limit);
        std::string status = readHostFile("/proc/self/status");
        long long size = std::atoll(status.c_str() + status.find("VmSize:") + 7) * 1024;
        limit.rlim_cur = static_cast<rlim_t>(size + (64 << 20));
        setrlimit(RLIMIT_AS, &limit);
        int64_t left = largestFreeBlock();
        std::exit(left <= (64 << 20) && left > (32 << 20) ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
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
