// korvinex-csv: CSV sheets into KORVINEX data files and back, on the
// command line (no screen of its own).
#include "common/command_line_tool.h"
#include "csv_bridge/command_line.h"

int main(int argc, char** argv) {
  return korvinex::commandLineMain(argc, argv, korvinex::csv::runCommandLine);
}
