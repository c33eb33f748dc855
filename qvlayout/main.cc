// qvlayout: a labels file of one-across labels laid out 2 to 4 across, on
// the command line (no screen of its own).
#include <iostream>
#include <string>
#include <vector>

#include "common/record_file.h"
#include "common/terminal.h"
#include "qvlayout/command_line.h"

int main(int argc, char** argv) {
  // Ctrl-C or a fatal signal leaves no temporary output behind.
  korvinex::setSignalCleanup(korvinex::removeUnfinishedOutputsForSignal);
  korvinex::installSignalHandlers();
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const int status = korvinex::qvlayout::runCommandLine(args, std::cout, std::cerr);
  std::cout.flush();
  return status;
}
