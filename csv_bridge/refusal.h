// How the bridge words a refusal: the row and cell of a sheet, and a file
// the record layer failed on. Refusal (exit status 1) and BadArguments
// (status 2) are the command-line frame's; each carries the whole message
// for standard error, and nothing of the job is left behind when either is
// thrown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/command_line_tool.h"

namespace korvinex::csv {

// "NAME row 3: TEXT" and "NAME row 3, column 2: TEXT", rows and columns
// counted from 1 as a spreadsheet shows them.
std::string rowMessage(std::string_view name, int64_t row, std::string_view text);
std::string cellMessage(std::string_view name, int64_t row, int column, std::string_view text);

// The bridge's words for a file the record layer failed on, for fileFailure
// ("ME" it cannot be made, "DW" a write failed or fell short, "OE" it does
// not open, any other code "error CODE").
inline constexpr FileFailureTexts kFileFailures = {
    .notCreated = "cannot create it (a missing folder, no permission, or not a regular file)",
    .notWritten = "cannot write it (is the disk full?)",
    .notOpened = "cannot open it",
    .otherwise = {},
};

}  // namespace korvinex::csv
