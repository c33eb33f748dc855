// The frame of the command-line programs (korvinex-csv, qvlayout): no
// screen and no error screen; a job either runs to its end or gives up with
// one message on standard error, and the exit status says which.
#pragma once

#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "common/errors.h"

namespace korvinex {

// The exit statuses of a command-line program.
constexpr int kExitDone = 0;
constexpr int kExitRefused = 1;
constexpr int kExitBadCommandLine = 2;

// Refused input: a file the program will not take, cannot read or cannot
// write. MESSAGE is the whole reason, without the program's name. Nothing of
// the job is left behind when it is thrown.
struct Refusal {
  std::string message;
};

// A command line the program cannot run: no job, an unknown option, a file
// named twice. Answered with MESSAGE and the usage lines.
struct BadArguments {
  std::string message;
};

// What a program says of a file that failed by a record-layer code. Each
// text follows "NAME: ".
struct FileFailureTexts {
  std::string_view notCreated;  // "ME": it cannot be made
  std::string_view notWritten;  // "DW": a write failed or fell short
  std::string_view notOpened;   // "OE": it does not open
  std::string_view otherwise;   // any other code; empty: "error CODE"
};

// The refusal for ERROR on the file NAME, in the program's TEXTS.
Refusal fileFailure(std::string_view name, const RuntimeError& error,
                    const FileFailureTexts& texts);

struct CommandLineTool {
  std::string_view name;   // first in every message: "qvlayout: ..."
  std::string_view usage;  // written after a bad command line's message
  // korvinex-csv tells a bad command line from refused input; qvlayout
  // refuses both alike (kExitRefused).
  int badCommandLineStatus = kExitBadCommandLine;
};

// Runs JOB and returns its exit status: kExitDone when it returns; for a
// Refusal kExitRefused and "NAME: MESSAGE" on ERR; for BadArguments the
// tool's status, its message and the usage; for a RuntimeError no job turned
// into a refusal kExitRefused and "NAME: error CODE on WHAT".
int runCommandLineJob(const CommandLineTool& tool, std::ostream& err,
                      const std::function<void()>& job);

// A program's command line: ARGS without the program's name, its output to
// OUT, its messages to ERR; returns the exit status.
using CommandLineRun = int (*)(std::span<const std::string> args, std::ostream& out,
                               std::ostream& err);

// The whole of a command-line program's main: the signal handlers with the
// record layer's cleanup (Ctrl-C leaves no temporary output behind), then RUN
// on the arguments, standard output and standard error; returns its status
// with standard output flushed.
int commandLineMain(int argc, char** argv, CommandLineRun run);

}  // namespace korvinex
