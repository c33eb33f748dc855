// korvinex-csv: CSV sheets into KORVINEX data files and back, on the
// command line (no screen of its own).
#include <iostream>
#include <string>
#include <vector>

#include "common/record_file.h"
#include "common/terminal.h"
#include "csv_bridge/command_line.h"

int main(int argc, char** argv) {
  // Ctrl-C or a fatal signal leaves no temporary output behind.
  korvinex::setSignalCleanup(korvinex::removeUnfinishedOutputsForSignal);
  korvinex::installSignalHandlers();
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> args(argv + 1, argv + argc);
  const int status = korvinex::csv::runCommandLine(args, std::cout, std::cerr);
  std::cout.flush();
  return status;
}
