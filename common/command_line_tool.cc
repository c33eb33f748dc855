/*
 * Turns what a job throws into one message and an exit status, and starts a program's run with its
 * signal handling in place. A run can word record-layer errors through fileFailure and pass its
 * work to runCommandLineJob, whose status commandLineMain hands back.
 */
#include "common/command_line_tool.h"

#include <iostream>
#include <vector>

#include "common/record_file.h"
#include "common/terminal.h"

namespace korvinex {

Refusal fileFailure(std::string_view name, const RuntimeError& error,
                    const FileFailureTexts& texts) {
  std::string message(name);
  message += ": ";
  if (error.code == "ME")
    message += texts.notCreated;
  else if (error.code == "DW")
    message += texts.notWritten;
  else if (error.code == "OE")
    message += texts.notOpened;
  else if (!texts.otherwise.empty())
    message += texts.otherwise;
  else
    message += "error " + error.code;
  return Refusal{message};
}

// BadArguments returns the tool's own status at once; the other two handlers write their message
// and fall through to kExitRefused.
int runCommandLineJob(const CommandLineTool& tool, std::ostream& err,
                      const std::function<void()>& job) {
  try {
    job();
    return kExitDone;
  } catch (const BadArguments& bad) {
    err << tool.name << ": " << bad.message << '\n' << tool.usage;
    return tool.badCommandLineStatus;
  } catch (const Refusal& refusal) {
    err << tool.name << ": " << refusal.message << '\n';
  } catch (const RuntimeError& error) {
    err << tool.name << ": error " << error.code << (error.name.empty() ? "" : " on ") << error.name
        << '\n';
  }
  return kExitRefused;
}

int commandLineMain(int argc, char** argv, CommandLineRun run) {
  // The cleanup is registered before the handlers go in, so a signal that arrives right after
  // finds it ready.
  setSignalCleanup(removeUnfinishedOutputsForSignal);
  installSignalHandlers();
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const int status = run(args, std::cout, std::cerr);
  std::cout.flush();
  return status;
}

}  // namespace korvinex
