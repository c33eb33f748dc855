// The common error handler: the file-name branch ("ME", "IF", "DW") with the
// program's names used, and the branch that ends the program for every other
// code. Each program supplies its names and its own texts.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/errors.h"

namespace korvinex {

// What differs between the programs' copies of the handler.
struct ErrorScreenStyle {
  // KORVINEX and KORVINE4: the "OM" and "CM" texts and "KORVINEX SESSION ENDED".
  bool sessionEndedTexts = false;
  // KORVINEX writes "KORVINEX SESSION ENDED" at row 23, column 0.
  bool sessionEndedAtRow23 = false;
};

// The file names of the current job, listed by the file-name branch.
using ErrorScreenNames = std::vector<std::string>;

// "ME", "IF" and "DW": a file that cannot be created, an invalid name, a
// full disk.
bool isFileNameCode(std::string_view code);

// The names the file-name branch lists for a failure: what failed when the
// error names it (the printer destination, a work drive's folder), else the
// job's names used; the error's detail follows its name.
std::vector<std::string> namesListed(const RuntimeError& error,
                                     std::span<const std::string> namesUsed);

// The file-name branch: three empty lines, the two texts, the names used,
// "Error " + code, "Touch return to continue..." and a line read. The caller
// then asks the question again (create test) or goes back to the main menu.
void showFileNameError(std::string_view code, std::span<const std::string> namesUsed);

// Any other code: three empty lines, "ERROR " + code (and the session texts; KORVINEX's last
// line on row 23, moved clear of the error's own lines), every file closed,
// then throws ProgramEnd{1}.
[[noreturn]] void endWithError(std::string_view code, const ErrorScreenStyle& style);

// closeFile on every open channel, going on past a channel that fails to
// close; returns the code of the first failure, empty when all closed.
std::string closeEveryChannel();

// The whole handler: file-name codes show their screen and return; any other
// code ends the program.
void commonErrorHandler(const std::string& code, const ErrorScreenStyle& style,
                        std::span<const std::string> namesUsed);

}  // namespace korvinex
