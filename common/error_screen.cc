#include "common/error_screen.h"

#include "common/console.h"
#include "common/errors.h"
#include "common/record_file.h"

namespace korvinex {

namespace {

constexpr std::string_view kFileNameError = "File name error. ";
constexpr std::string_view kFileNameHint =
    "Subdirectory or file name may not be valid or no disk space.";
constexpr std::string_view kNamesUsed = "Paths and/or names used:";
constexpr std::string_view kErrorLower = "Error ";
constexpr std::string_view kTouchReturn = "Touch return to continue...";
constexpr std::string_view kErrorUpper = "ERROR ";
constexpr std::string_view kOutOfMemory = "OUT OF MEMORY..FILES HAVE BEEN CLOSED..RESTART PROGRAM";
constexpr std::string_view kModuleMissing = "PROGRAM MODULE NOT ON LOGGED-ON DISK";
constexpr std::string_view kSessionEnded = "KORVINEX SESSION ENDED";

// Print positions (counted from 1) of the names list.
constexpr int kNamesHeadingPosition = 5;
constexpr int kNamePosition = 10;

void line(std::string_view text) {
  PrintStatements& out = console().screen();
  out.text(text);
  out.newLine();
}

// Every branch of the handler starts with three empty lines, which set its
// texts apart from whatever the failed dialogue left on the screen.
void threeEmptyLines() {
  PrintStatements& out = console().screen();
  for (int i = 0; i < 3; ++i) out.newLine();
}

}  // namespace

bool isFileNameCode(std::string_view code) { return code == "ME" || code == "IF" || code == "DW"; }

std::string closeEveryChannel() {
  try {
    closeAllFiles();
  } catch (const RuntimeError& error) {
    return error.code;
  }
  return {};
}

std::vector<std::string> namesListed(const RuntimeError& error,
                                     std::span<const std::string> namesUsed) {
  if (error.name.empty()) return {namesUsed.begin(), namesUsed.end()};
  if (error.detail.empty()) return {error.name};
  return {error.name, error.detail};
}

void showFileNameError(std::string_view code, std::span<const std::string> namesUsed) {
  PrintStatements& out = console().screen();
  threeEmptyLines();
  line(kFileNameError);
  line(kFileNameHint);
  out.tab(kNamesHeadingPosition);
  line(kNamesUsed);
  for (const std::string& name : namesUsed) {
    if (!name.empty()) out.tab(kNamePosition);
    line(name);
  }
  line(std::string(kErrorLower) + std::string(code));
  out.text(kTouchReturn);
  console().readLineInput();
}

void endWithError(std::string_view code, const ErrorScreenStyle& style) {
  Console& screen = console();
  PrintStatements& out = screen.screen();
  threeEmptyLines();
  line(std::string(kErrorUpper) + std::string(code));
  if (style.sessionEndedTexts) {
    if (code == "OM") line(kOutOfMemory);
    if (code == "CM") line(kModuleMissing);
    if (style.sessionEndedAtRow23) {
      // The texts may have reached row 23 (an error met on the bottom rows);
      // one more line end moves them up so the last line cannot hide them.
      if (screen.cursorRow() > 23) out.newLine();
      screen.moveCursor(23, 0);
    }
    screen.printNormal(kSessionEnded);
    out.newLine();
    out.text(" ");
  }
  // Ending anyway: a file that cannot be closed cleanly changes nothing now.
  closeEveryChannel();
  throw ProgramEnd{1};
}

void commonErrorHandler(const std::string& code, const ErrorScreenStyle& style,
                        std::span<const std::string> namesUsed) {
  if (!isFileNameCode(code)) endWithError(code, style);
  showFileNameError(code, namesUsed);
}

}  // namespace korvinex
