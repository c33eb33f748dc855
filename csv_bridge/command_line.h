// The command line of korvinex-csv: the job it names, its options, the help
// text, and the exit status: 0 done, 1 input refused (the message on
// standard error, nothing written), 2 a command line it cannot run.
#pragma once

#include <ostream>
#include <span>
#include <string>

namespace korvinex::csv {

// ARGS without the program's name.
int runCommandLine(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace korvinex::csv
