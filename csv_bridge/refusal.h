// How the bridge gives up on a job: input it will not take (exit status 1)
// and a command line it cannot run (status 2). Each carries the whole message
// for standard error; nothing of the job is left behind when either is thrown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/errors.h"

namespace korvinex::csv {

// Refused input: a sheet or data file that the other form cannot hold, a file
// that cannot be read or written.
struct Refusal {
  std::string message;
};

// A command line that names no job, an unknown option, a file named twice.
struct BadArguments {
  std::string message;
};

// "NAME row 3: TEXT" and "NAME row 3, column 2: TEXT", rows and columns
// counted from 1 as a spreadsheet shows them.
std::string rowMessage(std::string_view name, int64_t row, std::string_view text);
std::string cellMessage(std::string_view name, int64_t row, int column, std::string_view text);

// The refusal for a failure of the record layer on the file NAME ("ME" it
// cannot be made, "DW" a write failed or fell short, "OE" it does not open).
Refusal fileFailure(std::string_view name, const RuntimeError& error);

}  // namespace korvinex::csv
