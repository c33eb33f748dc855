#include "common/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/testing/test_support.h"

namespace korvinex {
namespace {

using testing::makeExecutable;
using testing::readHostFile;
using testing::ScopedEnv;
using testing::ScratchDirectory;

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

}  // namespace
}  // namespace korvinex
