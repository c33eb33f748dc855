#include "common/terminal_script.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "common/console.h"
#include "common/errors.h"
#include "common/testing/test_support.h"

namespace korvinex {
namespace {

using std::string_literals::operator""s;

// The key script as a regular file or through a pipe: the two behave alike
// for the program, but only a file can be looked at without consuming it.
enum class Source { File, Pipe };

class ScriptInput {
 public:
  ScriptInput(Source source, const std::string& keys) {
    if (source == Source::Pipe) {
      int fds[2];
      EXPECT_EQ(pipe(fds), 0);
      EXPECT_EQ(write(fds[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
      close(fds[1]);
      fd_ = fds[0];
    } else {
      testing::writeHostFile(dir_.path() + "/keys", keys);
      fd_ = open((dir_.path() + "/keys").c_str(), O_RDONLY);
    }
  }
  ~ScriptInput() { close(fd_); }
  int fd() const { return fd_; }
  ScriptTerminal::Options options(std::string pending = "") const {
    ScriptTerminal::Options o;
    o.program = "KTEST";
    o.inputFd = fd_;
    o.pendingInput = std::move(pending);
    return o;
  }

 private:
  testing::ScratchDirectory dir_;
  int fd_ = -1;
};

int endStatus(ScriptTerminal& t) {
  try {
    t.readKeyByte();
  } catch (const ProgramEnd& e) {
    return e.status;
  }
  return -1;
}

class ScriptTerminalTest : public ::testing::TestWithParam<Source> {};

TEST_P(ScriptTerminalTest, TypedAheadKeysAreSeenAndFlushed) {
  ScriptInput in(GetParam(),
                 "\x00\xFE\x1b\x00\xFE\x00\x48\x00\xFE\xC3\xA9"
                 "A\x00\xFE"
                 "B"s);
  ScriptTerminal t(in.options());
  EXPECT_TRUE(t.keyWaiting());
  EXPECT_TRUE(t.keyWaiting());   // looking does not take it
  t.flushTypedAhead();           // ESC, an extended key and a UTF-8 key
  EXPECT_FALSE(t.keyWaiting());  // 'A' is typed when asked for, not ahead
  t.flushTypedAhead();
  EXPECT_EQ(t.readKeyByte(), 'A');
  EXPECT_TRUE(t.keyWaiting());
  EXPECT_EQ(t.readKeyByte(), 'B');  // a typed-ahead key read at a question
  EXPECT_FALSE(t.keyWaiting());     // at the end: nothing waiting, no end yet
  EXPECT_EQ(endStatus(t), 3);
}

TEST_P(ScriptTerminalTest, EndOfScriptEndsWithStatus3AndAMessage) {
  testing::ScratchDirectory dir;
  ScriptInput in(GetParam(), "Q");
  ScriptTerminal t(in.options());
  EXPECT_TRUE(t.anyKeyPending());
  EXPECT_EQ(t.readKeyByte(), 'Q');
  int saved = dup(STDERR_FILENO);
  int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  dup2(err, STDERR_FILENO);
  close(err);
  int status = endStatus(t);
  bool loopEnded = false;
  try {
    t.anyKeyPending();  // the welcome loop cannot hang either
  } catch (const ProgramEnd& e) {
    loopEnded = e.status == 3;
  }
  dup2(saved, STDERR_FILENO);
  close(saved);
  EXPECT_EQ(status, 3);
  EXPECT_TRUE(loopEnded);
  EXPECT_EQ(testing::readHostFile("stderr.txt"), "key script ended\nkey script ended\n");
}

TEST_P(ScriptTerminalTest, AnyPendingByteCountsInALoopOnlyAKeyCanEnd) {
  ScriptInput in(GetParam(), "x");
  ScriptTerminal t(in.options());
  EXPECT_FALSE(t.keyWaiting());
  EXPECT_TRUE(t.anyKeyPending());
  EXPECT_EQ(t.readKeyByte(), 'x');
}

TEST_P(ScriptTerminalTest, LookAheadIsHandedOnAtAChain) {
  ScriptInput in(GetParam(),
                 "AB\x00\xFE"
                 "C"s);
  std::string pending;
  {
    ScriptTerminal first(in.options());
    EXPECT_EQ(first.readKeyByte(), 'A');
    EXPECT_FALSE(first.keyWaiting());  // looks at 'B'
    first.handOver();
    const char* variable = std::getenv(kPendingInputVariable);
    if (GetParam() == Source::File) {
      // A file is looked at in place: nothing read ahead, the offset is exact.
      EXPECT_EQ(variable, nullptr);
      EXPECT_EQ(lseek(in.fd(), 0, SEEK_CUR), 1);
    } else {
      ASSERT_NE(variable, nullptr);
      EXPECT_EQ(std::string(variable), "42");
    }
  }
  // The next program: its terminal takes the variable first, and only once.
  ScriptTerminal::Options next = ScriptTerminal::optionsFromEnvironment("KNEXT");
  next.inputFd = in.fd();
  EXPECT_EQ(std::getenv(kPendingInputVariable), nullptr);
  ScriptTerminal second(next);
  EXPECT_EQ(second.readKeyByte(), 'B');
  EXPECT_TRUE(second.keyWaiting());
  EXPECT_EQ(second.readKeyByte(), 'C');
}

TEST_P(ScriptTerminalTest, KeysBeyondAsciiAreTakenAsTheirPcBytes) {
  // é and ░ have PC bytes; € has none and is dropped; a lone byte that is not
  // UTF-8 is taken as it stands; a scan code after 0 is never decoded.
  ScriptInput in(GetParam(),
                 "\xC3\xA9\xE2\x96\x91\xE2\x82\xAC"
                 "a\x82"
                 "b\x00\xC3"
                 "c"s);
  ScriptTerminal t(in.options());
  EXPECT_EQ(t.readKeyByte(), 0x82);
  EXPECT_EQ(t.readKeyByte(), 0xB0);
  EXPECT_EQ(t.readKeyByte(), 'a');
  EXPECT_EQ(t.readKeyByte(), 0x82);
  EXPECT_EQ(t.readKeyByte(), 'b');
  EXPECT_EQ(t.readKeyByte(), 0);
  EXPECT_EQ(t.readKeyByte(), 0xC3);
  EXPECT_EQ(t.readKeyByte(), 'c');
}

TEST_P(ScriptTerminalTest, CtrlCTypedWhileBusyActsAtTheNextLook) {
  {
    ScriptInput in(GetParam(),
                   "\x00\xFE\x03"
                   "A"s);
    ScriptTerminal t(in.options());
    try {
      t.keyWaiting();
      FAIL() << "Ctrl-C did not end the program";
    } catch (const ProgramEnd& e) {
      EXPECT_EQ(e.status, 130);
    }
  }
  {
    ScriptInput in(GetParam(),
                   "\x00\xFE\x1b\x00\xFE\x03"
                   "A"s);
    ScriptTerminal t(in.options());
    setBreakRefused(true);
    t.flushTypedAhead();
    setBreakRefused(false);
    EXPECT_TRUE(takeBreak());
    EXPECT_EQ(t.readKeyByte(), 'A');
  }
}

TEST_P(ScriptTerminalTest, PendingBytesComeBeforeTheScript) {
  ScriptInput in(GetParam(), "Z");
  ScriptTerminal t(
      in.options("\x00\xFE"
                 "Y"s));
  EXPECT_TRUE(t.keyWaiting());
  EXPECT_EQ(t.readKeyByte(), 'Y');
  EXPECT_EQ(t.readKeyByte(), 'Z');
}

INSTANTIATE_TEST_SUITE_P(Sources, ScriptTerminalTest, ::testing::Values(Source::File, Source::Pipe),
                         [](const auto& param) {
                           return param.param == Source::File ? "File" : "Pipe";
                         });

// A key script file is looked at once and kept, but what is kept never
// stands for the file: not after a child program read from it, and not at
// its end, which a script that is still being written moves on.
TEST(ScriptFile, WhatWasLookedAtFollowsTheFile) {
  testing::ScratchDirectory dir;
  testing::writeHostFile("keys", "AB\x00\xFE\x1b"s);
  const int fd = open("keys", O_RDONLY);
  ScriptTerminal::Options options;
  options.inputFd = fd;
  ScriptTerminal t(options);
  EXPECT_FALSE(t.keyWaiting());  // looks at 'A' and what follows it
  t.suspend();
  char taken[2];
  EXPECT_EQ(read(fd, taken, 2), 2);  // the child reads "AB"
  t.resume();
  EXPECT_TRUE(t.keyWaiting());
  t.flushTypedAhead();
  EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 5);  // the position is what was delivered
  EXPECT_FALSE(t.keyWaiting());
  const std::string typedLater =
      "\x00\xFE"
      "C"s;
  const int writer = open("keys", O_WRONLY | O_APPEND);
  EXPECT_EQ(write(writer, typedLater.data(), typedLater.size()), 3);
  close(writer);
  EXPECT_TRUE(t.keyWaiting());
  EXPECT_EQ(t.readKeyByte(), 'C');
  close(fd);
}

TEST(ScreenLog, SnapshotFormat) {
  ScreenModel m;
  const char* text = "HELLO \x01\x02\xC9\xCD\xBB";
  for (int i = 0; text[i] != 0; ++i) m.at(0, i).character = static_cast<uint8_t>(text[i]);
  m.at(0, 2).attribute = 0x70;
  m.at(24, 79).character = '\xDB';
  m.at(3, 0).character = 0;  // a NUL cell shows as a blank and is cut
  m.cursorRow = 23;
  m.cursorColumn = 48;
  char buffer[kSnapshotMaxBytes];
  std::string plain(buffer, formatSnapshot(buffer, "KORVINEX", SnapshotReason::Key, 7, m, false));
  std::string expected = "=== KORVINEX key 7 23,48\nHELLO ☺☻╔═╗\n";
  for (int r = 1; r < 24; ++r) expected += "\n";
  expected += std::string(79, ' ') + "█\n";
  EXPECT_EQ(plain, expected);

  std::string withAttrs(buffer,
                        formatSnapshot(buffer, "KORVINE3", SnapshotReason::Chain, 2, m, true));
  size_t firstRowEnd = withAttrs.find('\n', withAttrs.find('\n') + 1);
  std::string attrs = withAttrs.substr(firstRowEnd + 1, 161);
  std::string expectedAttrs = "070770";
  for (int c = 3; c < kColumns; ++c) expectedAttrs += "07";
  EXPECT_EQ(attrs, expectedAttrs + "\n");
  EXPECT_EQ(withAttrs.substr(0, 25), "=== KORVINE3 chain 2 23,4");
  int lines = 0;
  for (char ch : withAttrs) lines += ch == '\n';
  EXPECT_EQ(lines, 1 + 2 * kRows);
}

TEST(ScreenLog, AppendsAndCountsFromOne) {
  testing::ScratchDirectory dir;
  testing::writeHostFile("log.txt", "earlier\n");
  ScreenModel m;
  {
    ScreenLog log("KORVINE1", "log.txt", false);
    log.write(m, SnapshotReason::Pause);
    log.write(m, SnapshotReason::End);
  }
  std::string text = testing::readHostFile("log.txt");
  EXPECT_EQ(text.substr(0, 8), "earlier\n");
  EXPECT_NE(text.find("=== KORVINE1 pause 1 0,0\n"), std::string::npos);
  EXPECT_NE(text.find("=== KORVINE1 end 2 0,0\n"), std::string::npos);
}

// Every byte value survives the trip through the environment; a damaged
// variable gives the bytes before the damage.
TEST(PendingInput, EveryByteCrossesAChain) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  EXPECT_EQ(decodePendingInput(encodePendingInput(all)), all);
  EXPECT_EQ(encodePendingInput(std::string("\x00\xFE\r", 3)), "00FE0D");
  EXPECT_EQ(decodePendingInput("41fe0Zx42"), "A\xFE");
  EXPECT_EQ(decodePendingInput("414"), "A");
}

}  // namespace
}  // namespace korvinex
