#include "reports/store_format.h"

#include <string>
#include <string_view>

#include "common/console.h"
#include "common/dos_paths.h"
#include "common/error_screen.h"
#include "common/errors.h"
#include "common/file_names.h"
#include "common/record.h"
#include "common/record_file.h"
#include "reports/prompt_headings.h"
#include "reports/report_format_file.h"

namespace korvinex::korvine6 {

namespace {

constexpr std::string_view kAskStoreFile = "FILE to STORE REPORT FORMAT (RETURN=BYPASS) ==>";
constexpr std::string_view kMustBeDifferent = "FILE NAME MUST BE DIFFERENT FROM OTHER FILES USED";

constexpr int kFormatChannel = 20;

// The files of the job: the format may replace none of them.
bool isFileOfTheJob(const ReportSession& session, const std::string& name) {
  return isJobDataFile(session.job, name) ||
         (session.promptsAccepted && sameJobFile(name, session.promptFile));
}

// The formatted prompts a label format prints: those of this design's prompt
// file, or those it was recalled with; none without either.
const std::vector<std::string>& printedPrompts(const ReportSession& session,
                                               const ReportDesign& design) {
  static const std::vector<std::string> kNone;
  return labelFormatHasPrompts(session, design) ? session.formattedPrompts : kNone;
}

// The message names the text, as much of it as the bottom row holds.
std::string refusalNaming(const std::string& text) {
  std::string message(kQuotesNotAllowed);
  message += " - ";
  message += text.substr(0, static_cast<size_t>(kColumns - 1) - message.size());
  return message;
}

}  // namespace

void offerToStoreFormat(const ReportSession& session, const ReportDesign& design) {
  Console& c = console();
  FileNameQuestion question;
  question.prompt = kAskStoreFile;
  question.empty = EmptyAnswer::None;
  question.screen = [&c] { c.clearScreen(); };
  // A text with a double quote would cut the stored format, so the format is
  // refused whatever the name; RETURN leaves the question.
  const std::string quoted = textHoldingQuotes(design, printedPrompts(session, design));
  question.refusal = [&session, &quoted](const std::string& name) {
    if (isFileOfTheJob(session, name)) return std::string(kMustBeDifferent);
    if (!quoted.empty()) return refusalNaming(quoted);
    return std::string();
  };
  question.dosEscape = false;
  question.dashes = OverwriteDashes::ReportFormat;
  question.pauseAfterNo = true;
  question.namesUsed = session.namesUsed;
  question.nameSlot = kReportFormatFile;
  for (;;) {
    const std::string name = askOutputFileName(question);
    if (name.empty()) break;
    try {
      createOutputFile(kFormatChannel, name, 0, 1);
      writeReportFormat(kFormatChannel, design, session.fieldCount,
                        printedPrompts(session, design));
      closeFile(kFormatChannel);
      break;
    } catch (const RuntimeError& error) {
      // An unfinished file goes; an old one of the name stays as it was.
      if (channelOpen(kFormatChannel)) deleteFile(kFormatChannel);
      if (!isFileNameCode(error.code)) throw;
      showFileNameError(error.code, session.namesUsed ? *session.namesUsed : ErrorScreenNames{});
    }
  }
  c.clearScreen();
}

}  // namespace korvinex::korvine6
