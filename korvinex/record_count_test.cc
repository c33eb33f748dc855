#include "korvinex/record_count.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "common/errors.h"
#include "common/record.h"
#include "common/record_file.h"
#include "common/testing/scripted_console.h"

namespace korvinex::main_program {
namespace {

using testing::ScratchDirectory;
using testing::ScriptedConsole;
using testing::writeHostFile;

// count lines of `length` characters each, CR LF ended.
std::string fixedLines(int count, int length) {
  // Each line starts with its own number and is filled up with a letter, so the file takes count *
  // (length + 2) bytes. resize also cuts, so length must leave room for the digits of count if the
  // numbers are to stay whole.
  std::string bytes;
  for (int i = 1; i <= count; ++i) {
    std::string line = std::to_string(i);
    line.resize(length, 'a' + i % 26);
    bytes += line + "\r\n";
  }
  return bytes;
}

TEST(QuickCheck, FixedFileOf100RecordsOf50Characters) {
  ScratchDirectory dir;
  writeHostFile("FIX.TXT", fixedLines(100, 50));  // 5200 bytes, 6 KB: E = 105
  QuickCheckResult quick = quickCheck("FIX.TXT");
  EXPECT_EQ(quick.verdict, "R");
  EXPECT_EQ(quick.count, 100);
  EXPECT_EQ(quick.firstLength, 50);
  // Records 95 to 100, tested byte by byte and then counted.
  EXPECT_EQ(quick.bytesRead, 6 * 50 + 6 * 52);
}

TEST(QuickCheck, CountsMillionsOfRecordsFromTheTail) {
  ScratchDirectory dir;
  const int records = 200'000;  // well beyond 16 bits
  writeHostFile("BIG.TXT", fixedLines(records, 20));
  QuickCheckResult quick = quickCheck("BIG.TXT");
  EXPECT_EQ(quick.verdict, "R");
  EXPECT_EQ(quick.count, records);
  // The file has 200,000 * 22 = 4,400,000 bytes, so fewer than 2,200,000 may be read by record
  // position.
  EXPECT_LT(quick.bytesRead, 22LL * records / 2);  // only the tail is read
}

TEST(QuickCheck, VerdictsWithoutCounting) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string verdict;
  };
  std::string shifted = fixedLines(200, 30);
  // With CR LF a record takes 32 bytes, so offset 31 * 32 = 992 is the first byte of record 32.
  shifted.insert(31 * 32, "x");  // record 32 one longer: every later line off the grid
  std::string cancelled = fixedLines(200, 30);
  cancelled.insert(5 * 32, "x");   // record 6 one longer ...
  // Record 6 now runs from 160 to 192 and record 7 starts at 193, which is 6 * 32 + 1. Taking one
  // byte there puts record 8 back at 224 = 7 * 32 and the file back at 6400 bytes.
  cancelled.erase(6 * 32 + 1, 1);  // ... record 7 one shorter: the tail is on the grid again
  const Case cases[] = {
      {"first lines 40 and 41", fixedLines(1, 40) + fixedLines(100, 41), "S"},
      {"one line", fixedLines(1, 60), "S"},
      {"30 equal lines: too few", fixedLines(30, 50), ""},
      {"short records", fixedLines(500, 8), ""},
      {"shifted grid", shifted, "S"},
      {"errors that cancel out", cancelled, "R"},
      {"bare line feeds",
       [] {
         std::string s = fixedLines(300, 30);
         std::string out;
         // The lines stay equally long, so the "S" comes from the missing CR alone.
         for (char ch : s)
           if (ch != '\r') out += ch;
         return out;
       }(),
       "S"},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    writeHostFile("F.TXT", c.bytes);
    EXPECT_EQ(quickCheck("F.TXT").verdict, c.verdict) << c.what;
  }
}

TEST(CompleteCheck, CountsEveryLineAndFindsTheForm) {
  struct Case {
    const char* what;
    std::string bytes;
    int32_t count;
    int32_t longest;
    std::string form;
  };
  const Case cases[] = {
      {"fixed", fixedLines(30, 50), 30, 50, "R"},
      {"one line", fixedLines(1, 50), 1, 50, "S"},
      {"variable", fixedLines(3, 10) + fixedLines(1, 12), 4, 12, "S"},
      {"last line without line end", "abc\r\nabc\r\nabc", 3, 3, "R"},
      {"bare line feeds are not on the grid", "abc\nabc\nabc\n", 3, 3, "S"},
      {"ends at Ctrl-Z",
       "abc\r\nabc\r\n\x1a"
       "garbage\r\n",
       2, 3, "R"},
      {"empty", "", 0, 0, "S"},
      {"blank lines at the end are no records", fixedLines(3, 10) + "\r\n\n\r\n", 3, 10, "R"},
      {"a blank line before a record is one", "abc\r\n\r\nabc\r\n\r\n", 3, 3, "S"},
      {"only blank lines", "\r\n\r\n", 0, 0, "S"},
  };
  for (const Case& c : cases) {
    ScratchDirectory dir;
    writeHostFile("F.TXT", c.bytes);
    // The file was written as F.TXT. An absent file counts as empty, so a name matched by exact
    // case would show up here as a count of 0.
    FileCount result = completeCheck("f.txt");
    EXPECT_EQ(result.count, c.count) << c.what;
    EXPECT_EQ(result.longest, c.longest) << c.what;
    EXPECT_EQ(result.form, c.form) << c.what;
  }
}

// The complete check reads the file in blocks of its own; it must see the
// record lines exactly as readLine delivers them through RecordLines.
TEST(CompleteCheck, SeesTheLinesReadLineDelivers) {
  const std::string inputs[] = {
      fixedLines(1000, 37) + "tail without line end",
      "a\r\r\nb\rc\n\nlast\r\n",
      "one\r\ntwo\x1a after the end\r\nmore\r\n",
      "\x1a",
      "\r\n\r\n\n",
      std::string(70000, 'x') + "\r\n" + std::string(65536 * 2 - 1, 'y') + "\n",
      std::string(kMaxTextLength, 'z') + "\r\nshort\r\n",
      std::string(kMaxTextLength + 1, 'z') + "\r\n",
      // A last line without its LF: the CR before the end is no character.
      "one\r\ntwo\r",
      "one\r\ntwo\r\x1a",
      "one\r\n\r\n\n\r\n",
      "\r\none\n\r\n\x1a\r\n",
  };
  for (const std::string& bytes : inputs) {
    ScratchDirectory dir;
    writeHostFile("F.TXT", bytes);
    int32_t count = 0;
    int32_t longest = 0;
    bool overlong = false;
    openFile(1, "F.TXT", 0, 26);
    RecordLines records(1);
    std::string line;
    // Error OM ends the loop early; the counts are then incomplete and only the throw is compared.
    try {
      while (records.next(line)) {
        ++count;
        longest = std::max<int32_t>(longest, static_cast<int32_t>(line.size()));
      }
    } catch (const RuntimeError& error) {
      overlong = error.code == "OM";
    }
    // Channel 1 is opened again for the next input, so it must not stay open after either way out
    // of the loop.
    if (channelOpen(1)) closeFile(1);
    if (overlong) {
      EXPECT_THROW(completeCheck("F.TXT"), RuntimeError);
      continue;
    }
    FileCount result = completeCheck("F.TXT");
    EXPECT_EQ(result.count, count) << bytes.substr(0, 40);
    EXPECT_EQ(result.longest, longest) << bytes.substr(0, 40);
  }
}

// True when thread TID sleeps and nothing is left unread in the fifo behind
// WRITER: the reader has taken every byte and waits in read for more.
bool waitsInRead(pid_t tid, int writer) {
  int unread = -1;
  if (::ioctl(writer, FIONREAD, &unread) != 0 || unread != 0) return false;
  std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The state follows the command name, which ends at the last ')'.
  const size_t name = line.rfind(')');
  return name != std::string::npos && line.compare(name, 3, ") S") == 0;
}

std::atomic<bool> interrupted{false};

// A signal that interrupts the read (a terminal resize) is no end of file:
// the count goes on, as readLine's does. The signal is sent only once the
// reader is known to wait in read, and the last line only once it came.
TEST(CompleteCheck, AnInterruptedReadIsNoEndOfFile) {
  ScratchDirectory dir;
  ASSERT_EQ(::mkfifo("F.TXT", 0600), 0);
  struct sigaction interrupt = {};
  interrupt.sa_handler = [](int) { interrupted = true; };  // no SA_RESTART: read gives EINTR
  struct sigaction before = {};
  ASSERT_EQ(::sigaction(SIGUSR1, &interrupt, &before), 0);
  // A reader that stops early must fail the test, not kill it with SIGPIPE.
  void (*pipeBefore)(int) = ::signal(SIGPIPE, SIG_IGN);
  interrupted = false;
  const pthread_t reader = ::pthread_self();
  const pid_t readerTid = ::gettid();
  std::thread writer([reader, readerTid] {
    FILE* fifo = std::fopen("F.TXT", "w");
    std::fputs("a\r\nb\r\n", fifo);
    std::fflush(fifo);
    while (!waitsInRead(readerTid, ::fileno(fifo))) std::this_thread::yield();
    ::pthread_kill(reader, SIGUSR1);
    while (!interrupted) std::this_thread::yield();
    std::fputs("c\r\n", fifo);
    std::fclose(fifo);
  });
  FileCount result = completeCheck("F.TXT");
  writer.join();
  ::sigaction(SIGUSR1, &before, nullptr);
  ::signal(SIGPIPE, pipeBefore);
  EXPECT_EQ(result.count, 3);
}

TEST(CountRecords, Option9MakesTheCompleteCheckAfterAQuickFixedVerdict) {
  ScratchDirectory dir;
  std::string cancelled = fixedLines(200, 30);
  cancelled.insert(5 * 32, "x");
  cancelled.erase(6 * 32 + 1, 1);
  writeHostFile("F.TXT", cancelled);
  ScriptedConsole screen(" ");
  Session session;
  resetJob(session, "9");
  session.job.inputFile = "F.TXT";
  countRecords(session);
  EXPECT_EQ(session.job.inputForm, "S");
  EXPECT_EQ(session.job.recordCount, 200);
  // Record 6 has 31 characters and record 7 has 29, while the number of records is unchanged.
  EXPECT_EQ(session.job.longestRecord, 31);
  EXPECT_THROW(requireFixedLength(session), BackToMenu);
}

TEST(CountRecords, Option9OnAVariableFileShowsNoReport) {
  ScratchDirectory dir;
  writeHostFile("F.TXT", fixedLines(1, 40) + fixedLines(100, 41));
  ScriptedConsole screen("");  // no key is asked for
  Session session;
  resetJob(session, "9");
  session.job.inputFile = "F.TXT";
  countRecords(session);
  EXPECT_EQ(session.job.inputForm, "S");
  // Lines of 40 and 41 settle the form, and countRecords returns without having counted.
  EXPECT_EQ(session.job.recordCount, 0);
}

TEST(CountRecords, MergeJobCountsBothFiles) {
  ScratchDirectory dir;
  writeHostFile("A.TXT", fixedLines(3, 10));
  writeHostFile("B.TXT", fixedLines(2, 14) + fixedLines(1, 9));
  ScriptedConsole screen("x");
  Session session;
  resetJob(session, "1");
  session.job.inputFile = "A.TXT";
  session.job.mergeFile = "B.TXT";
  countRecords(session);
  // 3 + 3 records; the longest is taken over both files, while each file keeps its own form.
  EXPECT_EQ(session.job.recordCount, 6);
  EXPECT_EQ(session.job.longestRecord, 14);
  EXPECT_EQ(session.job.inputForm, "R");
  EXPECT_EQ(session.job.mergeForm, "S");
}

TEST(CountRecords, EscAtTheReportAbandonsTheJob) {
  ScratchDirectory dir;
  writeHostFile("A.TXT", fixedLines(3, 10));
  ScriptedConsole screen("\x1b");
  Session session;
  resetJob(session, "7");
  session.job.inputFile = "A.TXT";
  EXPECT_THROW(countRecords(session), BackToMenu);
}

}  // namespace
}  // namespace korvinex::main_program
