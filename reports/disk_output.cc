/*
 * Gets a usable file name for a report on disk and then opens that file on the report channel. The
 * two steps are separate calls: the name is asked first, and the same name is handed to the open
 * step once the report is ready to write. Refused names are dealt with inside the question loop,
 * while a failed creation is told to the caller as false.
 */
#include "reports/disk_output.h"

#include "common/answers.h"
#include "common/console.h"
#include "common/error_screen.h"
#include "common/errors.h"
#include "common/file_names.h"
#include "common/record_file.h"

namespace korvinex::korvine6 {

namespace {

constexpr std::string_view kDiskHint = "To write to a disk file instead of printer or screen...";
constexpr std::string_view kAskDiskFile = "Enter a file name otherwise just hit RETURN ==>";
constexpr std::string_view kAlreadyAFile = "There is already a file named ";
constexpr std::string_view kWriting = "Writing report to ";
constexpr std::string_view kPleaseWait = "   Please wait.....";
constexpr std::string_view kPreformatting = "PRE-FORMATING TO DISK FILE .... PLEASE WAIT";
constexpr std::string_view kProblemCreating = "Problem in creating ";

constexpr int kHintRow = 22;
constexpr int kDiskReportBuffer = 26;

}  // namespace

std::string askDiskOutputName() {
  Console& c = console();
  for (;;) {
    c.clearScreen();
    c.moveCursor(kHintRow, 0);
    c.printNormal(kDiskHint);
    c.promptBar();
    printInBar(kAskDiskFile);
    c.rememberCursor();
    const std::string name = readBarAnswer();
    if (name.empty()) {
      c.clearScreen();
      return name;
    }
    if (!validateFileName(name)) {
      c.delayMs(kMessagePauseMs);
      continue;
    }
    // An empty refusal text means that the name may be used; otherwise the text itself is the
    // message shown.
    if (const std::string refusal = workFileNameRefusal(name); !refusal.empty()) {
      refuseWithPause(refusal);
      continue;
    }
    // A size of 0 lets an empty file through as well as a name not yet in use.
    if (fileSizeKb(name) != 0) {
      refuseWithPause(std::string(kAlreadyAFile) + name);
      continue;
    }
    c.clearScreen();
    return name;
  }
}

bool openDiskReport(const std::string& name, bool blockFormat) {
  Console& c = console();
  PrintStatements& out = c.screen();
  if (blockFormat) {
    out.text(kPreformatting);
  } else {
    out.text(kWriting);
    out.text(name);
    out.text(kPleaseWait);
  }
  out.newLine();
  try {
    createOutputFile(kDiskReportChannel, name, 0, kDiskReportBuffer);
  } catch (const RuntimeError& error) {
    // Only errors about the file name become a message and false. Others go on to the caller,
    // since another name would not cure them.
    if (!isFileNameCode(error.code)) throw;
    out.text(std::string(kProblemCreating) + name);
    out.newLine();
    c.delayMs(kMessagePauseMs);
    return false;
  }
  return true;
}

}  // namespace korvinex::korvine6
