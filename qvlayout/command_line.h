// The command line of qvlayout: its options, its help, and the job it runs.
#pragma once

#include <ostream>
#include <span>
#include <string>

namespace korvinex::qvlayout {

// Runs qvlayout with the arguments after the program name: --help to OUT;
// a refusal (bad arguments, a file that cannot be read or written, a labels
// file that is no whole number of labels, a printer that fails) as one
// message on ERR, nothing written. The exit status: 0 done, 1 refused.
int runCommandLine(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace korvinex::qvlayout
