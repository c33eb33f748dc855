#include "common/program_main.h"

#include <cstdio>
#include <exception>
#include <new>
#include <span>
#include <stdexcept>
#include <utility>

#include "common/console.h"
#include "common/errors.h"
#include "common/job_files.h"
#include "common/printer.h"
#include "common/programs.h"
#include "common/record_file.h"
#include "common/terminal.h"

namespace korvinex {

namespace {

// The two ends that take the job's work files with them.
constexpr int kErrorScreenEnd = 1;
constexpr int kBreakEnd = 130;

// One run of a program: the body, then whatever control passes to — the
// error screen, the main menu, a chain — each run as the next step inside
// the same catch, since each of them may in turn fail, chain or end.
class Frame {
 public:
  explicit Frame(const ProgramInfo& info) : info_(info) {}
  int run(const std::function<void()>& body);

 private:
  void chain(const std::string& program);
  void goBackToMenu();
  void handleError(const RuntimeError& error);
  void closeFiles();
  RuntimeError closeEverything();
  std::span<const std::string> names() const {
    if (info_.namesUsed == nullptr) return {};
    return *info_.namesUsed;
  }

  const ProgramInfo& info_;
  int closeFailures_ = 0;
  std::string fatalCode_;  // the code that ended the program, if one did
};

int Frame::run(const std::function<void()>& body) {
  std::function<void()> step = body;
  for (;;) {
    int status = 0;
    try {
      step();
    } catch (const ChainRequest& request) {
      std::string program = request.program;
      step = [this, program] { chain(program); };
      continue;
    } catch (const BackToMenu&) {
      step = [this] { goBackToMenu(); };
      continue;
    } catch (const RuntimeError& error) {
      step = [this, error] { handleError(error); };
      continue;
    } catch (const EndOfFile&) {
      // A read whose end handler nobody catches: the end of file without a handler.
      step = [this] { handleError({"EF"}); };
      continue;
    } catch (const std::bad_alloc&) {
      step = [this] { handleError({"OM"}); };
      continue;
    } catch (const std::length_error&) {
      step = [this] { handleError({"OM"}); };
      continue;
    } catch (const ProgramEnd& end) {
      status = end.status;
    }
    // Files left open are closed so that no buffered byte is lost; a failure
    // at an ordinary end still gets the error screen once.
    RuntimeError failure = closeEverything();
    if (!failure.code.empty() && status == 0 && closeFailures_++ == 0) {
      step = [this, failure] { handleError(failure); };
      continue;
    }
    if (status == kErrorScreenEnd || status == kBreakEnd) removeJobFiles();
    console().finish(SnapshotReason::End);
    // The reason is also there for a script or a log that reads standard
    // error rather than the screen.
    if (status == 1 && !fatalCode_.empty())
      std::fprintf(stderr, "%s: ERROR %s\n", info_.name.c_str(), fatalCode_.c_str());
    return status;
  }
}

void Frame::chain(const std::string& program) {
  closeFiles();
  std::string path = findProgram(program);
  if (path.empty()) {
    setLastErrorCode("CM");
    throw RuntimeError{"CM"};
  }
  // From here a Ctrl-C waits for the next program, which handles it once its
  // terminal is up: here it would end this one with the terminal half handed
  // over. Whatever this program did with breaks, normal handling is back.
  holdBreaks();
  const bool refused = breakRefused();
  setBreakRefused(false);
  // The console writes the chain snapshot and hands the terminal over with
  // the keys it has read ahead, which travel in the environment.
  console().finish(SnapshotReason::Chain);
  std::fflush(nullptr);
  execProgram(path);
  // Still here: the exec failed. The terminal is taken back before the error
  // screen shows why.
  console().resume();
  setBreakRefused(refused);
  releaseBreaks();
  std::string code = lastErrorCode();
  if (code.empty()) code = "CY";
  throw RuntimeError{code};
}

void Frame::goBackToMenu() {
  if (info_.backToMenu) {
    info_.backToMenu();
    return;
  }
  if (!info_.backToMenuChainsMain) throw ProgramEnd{0};
  closeFiles();
  chainTo(kMainProgram);
}

void Frame::handleError(const RuntimeError& error) {
  const std::string& code = error.code;
  setLastErrorCode(code);
  if (info_.ownErrors && info_.ownErrors(code)) {
    goBackToMenu();
    return;
  }
  // Other codes end the program here (ProgramEnd{1}).
  if (!isFileNameCode(code)) fatalCode_ = code;
  commonErrorHandler(code, info_.errorStyle, namesListed(error, names()));
  goBackToMenu();
}

// Closes every channel; a failure is reported once through the error screen,
// and ignored after that so that a disk that refuses every write cannot keep
// the program from leaving.
void Frame::closeFiles() {
  RuntimeError failure = closeEverything();
  if (!failure.code.empty() && closeFailures_++ == 0) {
    setLastErrorCode(failure.code);
    throw failure;
  }
}

// The first failure, or an empty code when everything closed.
RuntimeError Frame::closeEverything() {
  RuntimeError failure;
  try {
    closePrinterJob();
  } catch (const RuntimeError& error) {
    failure = error;
  }
  std::string files = closeEveryChannel();
  if (failure.code.empty()) failure.code = files;
  return failure;
}

}  // namespace

[[noreturn]] void backToKorvinex() {
  closeAllFiles();
  chainTo(kMainProgram);
}

int programMain(const ProgramInfo& info, const std::function<void()>& body) {
  // A program killed by a signal leaves no output half written under a
  // temporary name.
  setSignalCleanup(removeUnfinishedOutputsForSignal);
  // A Ctrl-C takes the job's work files with it; a kill leaves them for a
  // restart of the sort.
  setBreakCleanup(removeJobFiles);
  // Held back while the terminal is taken over, as after a chain.
  holdBreaks();
  try {
    Console programConsole(makeTerminal(info.name), info.name);
    setConsole(&programConsole);
    // The handlers and the terminal are in place: a Ctrl-C held back across
    // the chain that started this program is handled now, as the program
    // handles breaks.
    setBreakRefused(info.refusesBreak);
    releaseBreaks();
    int status = 1;
    try {
      programConsole.setBarAttribute(info.barAttribute);
      status = Frame(info).run(body);
    } catch (const ProgramEnd& end) {
      // Ctrl-C or the end of a key script while the last screen was written.
      status = end.status;
      if (status == kBreakEnd) removeJobFiles();
    } catch (const std::exception& e) {
      programConsole.finish(SnapshotReason::End);
      setConsole(nullptr);
      std::fprintf(stderr, "%s: internal error: %s\n", info.name.c_str(), e.what());
      return 1;
    } catch (...) {
      setConsole(nullptr);
      std::fprintf(stderr, "%s: internal error\n", info.name.c_str());
      return 1;
    }
    setConsole(nullptr);
    return status;
  } catch (const ProgramEnd& end) {
    // Ended before the console was up (a terminal that never became usable).
    setConsole(nullptr);
    return end.status;
  } catch (const std::exception& e) {
    setConsole(nullptr);
    std::fprintf(stderr, "%s: %s\n", info.name.c_str(), e.what());
    return 1;
  }
}

}  // namespace korvinex
