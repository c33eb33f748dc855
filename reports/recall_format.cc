/*
 * Turns a typed file name into a stored report design. askRecalledFormat puts each name through a
 * chain of checks, from its form to the contents of the file, and any refusal leads back to a
 * cleared screen and the question. The design is returned to the caller, while the session
 * receives the file name for namesUsed and, for a label format, the formatted prompts.
 */
#include "reports/recall_format.h"

#include <array>
#include <string>
#include <string_view>

#include "common/answers.h"
#include "common/console.h"
#include "common/dos_paths.h"
#include "common/errors.h"
#include "common/file_names.h"
#include "common/format.h"
#include "common/record_file.h"
#include "reports/report_format_file.h"

namespace korvinex::korvine6 {

namespace {

constexpr std::array<std::string_view, 3> kRecallLines = {
    "     Enter FILE NAME that has the REPORT FORMAT you wish to use",
    "     OR to design a new report don't enter a report format name",
    "     For DOS functions (ex. DIR /W) enter // instead of file name",
};
constexpr std::string_view kAskFormatFile = "REPORT FORMAT FILE NAME or (RETURN=NONE) -===>";
constexpr std::string_view kSameAsInput = "REPORT FILE NAME SAME AS INPUT FILE";
constexpr std::string_view kNotFound = "FILE NOT FOUND";
constexpr std::string_view kInvalidContents = "INVALID REPORT FILE CONTENTS";

// Rows 10 to 12 hold the three lines, inside the box that starts at row 8 and is 10 high.
constexpr int kLinesRow = 10;
constexpr int kBoxTop = 8;
constexpr int kBoxHeight = 10;
constexpr int kBoxWidth = 79;
constexpr uint8_t kBoxAttribute = 2;
constexpr int kFormatChannel = 20;

std::string askName() {
  Console& c = console();
  c.clearScreen();
  for (size_t i = 0; i < kRecallLines.size(); ++i) {
    c.moveCursor(kLinesRow + static_cast<int>(i), 0);
    c.printNormal(kRecallLines[i]);
  }
  c.drawBox(kBoxTop, 0, kBoxHeight, kBoxWidth, kBoxAttribute);
  c.promptBar();
  printInBar(kAskFormatFile);
  c.rememberCursor();
  return readBarAnswer();
}

// The design the file holds for this data file, or nullopt.
std::optional<ReportDesign> readFormatFile(const ReportSession& session, const std::string& name) {
  std::optional<ReportDesign> design;
  // The callback hands the design out through the captured variable. If it is not run, the
  // variable stays empty and the caller refuses the file as invalid contents.
  const EditableFileRead read = readEditableFile(
      kFormatChannel, name, [&](int channel) { design = readReportFormat(channel, session); });
  // A text too long to read is no stored design either.
  if (read == EditableFileRead::Overlong) return std::nullopt;
  return design;
}

}  // namespace

std::optional<ReportDesign> askRecalledFormat(ReportSession& session) {
  for (;;) {
    const std::string name = askName();
    if (name.empty()) return std::nullopt;
    if (name == "//") {
      dosEscape();
      continue;
    }
    if (!validateFileName(name)) {
      console().delayMs(kMessagePauseMs);
      continue;
    }
    if (isJobDataFile(session.job, name)) {
      refuseWithPause(kSameAsInput);
      continue;
    }
    if (!fileHasData(name)) {
      refuseWithPause(kNotFound);
      continue;
    }
    // Entered before the file is read, so the name is already in place should the reading fail.
    // The table is optional, hence the null test.
    if (session.namesUsed) (*session.namesUsed)[kReportFormatFile] = name;
    std::optional<ReportDesign> design = readFormatFile(session, name);
    if (!design) {
      refuseWithPause(kInvalidContents);
      continue;
    }
    // A label format prints its headings as the prompts of this report;
    // the next design asks for a prompt file as before.
    if (design->kind == ReportKind::LabelFormat) {
      const size_t printLength = static_cast<size_t>(design->promptPrintLength);
      // Every field first gets an empty text of the print length, so fields the design does not
      // use have an entry too. Field numbers count from 1: with 4 fields, an item for field 3
      // fills index 2. Should two items share a field, the later heading stays.
      session.formattedPrompts.assign(static_cast<size_t>(session.fieldCount),
                                      fittedText("", printLength));
      for (const ReportItem& item : design->items)
        session.formattedPrompts[static_cast<size_t>(item.field - 1)] =
            fittedText(item.heading, printLength);
    }
    return design;
  }
}

}  // namespace korvinex::korvine6
