/*
 * Runs small jobs that return or throw, and compares the exit status and the exact text on the
 * error stream with a table. A second table does the same for the wording fileFailure picks by
 * error code.
 */
#include "common/command_line_tool.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "common/errors.h"

namespace korvinex {
namespace {

// Leaves badCommandLineStatus at its default, kExitBadCommandLine, which the table's third case
// relies on.
constexpr CommandLineTool kTool = {.name = "tool", .usage = "usage: tool FILE\n"};

TEST(CommandLineJob, EachEndHasItsStatusAndOneMessage) {
  struct Case {
    const char* what;
    std::function<void()> job;
    int status;
    std::string err;
  } cases[] = {
      {"done", [] {}, kExitDone, ""},
      {"refused", [] { throw Refusal{"A.DAT: not a regular file"}; }, kExitRefused,
       "tool: A.DAT: not a regular file\n"},
      {"bad command line", [] { throw BadArguments{"no command"}; }, kExitBadCommandLine,
       "tool: no command\nusage: tool FILE\n"},
      // A code the job did not word as a refusal still ends it with a message.
      {"a bare code", [] { throw RuntimeError{"EF"}; }, kExitRefused, "tool: error EF\n"},
      {"a code on a printer",
       [] {
         // The second value is the error's name and adds " on LPT1"; the case before has none, so
         // its message ends at the code.
         throw RuntimeError{"DF", "LPT1"};
       },
       kExitRefused, "tool: error DF on LPT1\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream err;
    EXPECT_EQ(runCommandLineJob(kTool, err, c.job), c.status) << c.what;
    EXPECT_EQ(err.str(), c.err) << c.what;
  }

  // A tool that refuses a bad command line like its files.
  CommandLineTool refusing = kTool;
  // Only the status changes, from 2 to 1; the message and the usage lines are still written.
  refusing.badCommandLineStatus = kExitRefused;
  std::ostringstream err;
  EXPECT_EQ(runCommandLineJob(refusing, err, [] { throw BadArguments{"-x"}; }), kExitRefused);
  EXPECT_EQ(err.str(), "tool: -x\nusage: tool FILE\n");
}

TEST(CommandLineJob, AFileFailureInTheProgramsWords) {
  constexpr FileFailureTexts kWords = {.notCreated = "not made",
                                       .notWritten = "not written",
                                       .notOpened = "not opened",
                                       .otherwise = "not read"};
  // With otherwise left empty, a code outside ME, DW and OE falls through to "error" and the code
  // itself.
  constexpr FileFailureTexts kNoOtherwise = {
      .notCreated = "not made", .notWritten = "not written", .notOpened = "not opened"};
  struct Case {
    const char* code;
    // A reference, so the texts must outlive the table; both are locals declared before it.
    const FileFailureTexts& texts;
    const char* message;
  } cases[] = {
      {"ME", kWords, "B.DAT: not made"},       {"DW", kWords, "B.DAT: not written"},
      {"OE", kWords, "B.DAT: not opened"},     {"EF", kWords, "B.DAT: not read"},
      {"EF", kNoOtherwise, "B.DAT: error EF"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fileFailure("B.DAT", RuntimeError{c.code}, c.texts).message, c.message) << c.code;
}

}  // namespace
}  // namespace korvinex
