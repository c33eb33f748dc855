// qvlayout: a labels file of one-across labels laid out 2 to 4 across, on
// the command line (no screen of its own).
#include "common/command_line_tool.h"
#include "qvlayout/command_line.h"

int main(int argc, char** argv) {
  return korvinex::commandLineMain(argc, argv, korvinex::qvlayout::runCommandLine);
}
