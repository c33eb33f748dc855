/*
 * Obtains the prompts that serve as headings and keeps them in the session for later reports. A
 * file name is asked for, checked by refusalOf and shown by approved; only after Y does
 * askNewPromptFile store the prompts, their longest width and promptsAccepted. That flag then
 * makes askPromptFileForHeadings skip the dialogue and fieldListBeforeItems list prompts instead
 * of record values. For a label format, askPromptPrintLength derives formattedPrompts from the
 * stored prompts, so it has to run after they are set.
 */
#include "reports/prompt_headings.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "common/answers.h"
#include "common/charset.h"
#include "common/console.h"
#include "common/dos_paths.h"
#include "common/field_list.h"
#include "common/file_names.h"
#include "common/format.h"
#include "common/prompt_file.h"

namespace korvinex::korvine6 {

namespace {

constexpr std::string_view kShowPriorFiles = "Touch RETURN to display PRIOR PROMPT FILES ===>";
constexpr std::string_view kDataFiles = "Data file(s) = ";
constexpr std::string_view kPriorFiles =
    "         Prior 8 prompt files used listed below. Select by number if desired";
constexpr std::string_view kDosHint =
    "For DOS functions (ex. DIR /W) enter // instead of file name";
constexpr std::string_view kAskPromptFile =
    "PROMPT FILE NAME FOR HEADINGS or RETURN FOR NEW ONES ===>";
constexpr std::string_view kSameAsInput = "PROMPT FILE NAME SAME AS INPUT FILE";
constexpr std::string_view kNotFound = "FILE NOT FOUND";
constexpr std::string_view kWrongCount =
    "NUMBER OF PROMPTS DOES NOT AGREE WITH NUMBER OF FIELDS IN FILE";
constexpr std::string_view kDamaged = "PROMPT FILE IS DAMAGED OR INCOMPLETE";
constexpr std::string_view kLastFieldIs = "This prompt file is for records whose last field is ";
constexpr std::string_view kNumeric = "NUMERIC";
constexpr std::string_view kCharacter = "CHARACTER";
constexpr std::string_view kVerify = "Verify this promptfile IS to be used (Y/N) ===>";
constexpr std::string_view kLongestIs = "THE LONGEST PROMPT IS ";
constexpr std::string_view kCharacters = " CHARACTERS";
constexpr std::string_view kAskPrintLength = "LENGTH FOR PROMPTS WHEN PRINTED? (0-30) ---===>";
constexpr std::string_view kLookRight = "THIS IS HOW THE PROMPTS WILL LOOK.  OK? ---===>";

constexpr int kListPosition = 10;  // print position of the names
constexpr int kHintRow = 22;
constexpr int kCheckWidth = 14;  // value and prompt on the approval screen
constexpr int kLongestPrintLength = 30;

// Step 2: the record's fields, and a RETURN before the list of files.
void showFieldsFirst(const ReportSession& session) {
  Console& c = console();
  c.clearScreen();
  printFieldList(c.screen(), session.shownRecord);
  askLine(kShowPriorFiles);
}

// Step 3: the data files and the prior prompt files by number.
void showPriorFiles(const ReportSession& session) {
  Console& c = console();
  PrintStatements& out = c.screen();
  c.clearScreen();
  out.tab(kListPosition);
  out.text(kDataFiles);
  out.text(session.job.inputFile);
  out.text("   ");
  out.text(session.job.mergeFile);
  out.newLine();
  if (session.priorPromptFiles.empty()) return;
  out.newLine();
  out.newLine();
  out.text(kPriorFiles);
  out.newLine();
  out.newLine();
  printPromptHistory(out, session.priorPromptFiles, kListPosition);
}

std::string askName() {
  Console& c = console();
  c.moveCursor(kHintRow, 0);
  c.printNormal(kDosHint);
  c.promptBar();
  printInBar(kAskPromptFile);
  c.rememberCursor();
  return readBarAnswer();
}

// The refusal of a name, or empty when it names a prompt file for this data
// file, which is then in FILE.
std::string_view refusalOf(const ReportSession& session, const std::string& name, PromptFile& file,
                           bool& blink) {
  // Blinking is the default: the job's own data file and a damaged prompt file keep it, while an
  // empty name, a missing file and a wrong count clear it.
  blink = true;
  // An empty answer has already ended the dialogue in askNewPromptFile, so an empty name here can
  // only have come out of promptFileOfAnswer.
  if (name.empty()) {
    blink = false;
    return kNotFound;
  }
  // Tested before the file is read, so that a data file is refused for what it is and not as a
  // wrong count or a damaged prompt file.
  if (isJobDataFile(session.job, name)) return kSameAsInput;
  switch (readPromptFile(name, session.fieldCount, file)) {
    case PromptFileFault::None:
      return {};
    case PromptFileFault::NotFound:
      blink = false;
      return kNotFound;
    case PromptFileFault::WrongCount:
      blink = false;
      return kWrongCount;
    case PromptFileFault::Damaged:
      return kDamaged;
  }
  return kNotFound;
}

// Step 7: each field's value beside its prompt, and the approval.
bool approved(const ReportSession& session, const PromptFile& file) {
  Console& c = console();
  PrintStatements& out = c.screen();
  c.clearScreen();
  out.text(programHeader(session));
  out.newLine();
  FieldTable lines;
  // The prompts set the number of lines; a shown record with fewer fields gives empty values for
  // the rest and is not read past its end.
  for (size_t i = 0; i < file.prompts.size(); ++i) {
    const std::string& value =
        i < session.shownRecord.size() ? session.shownRecord[i] : std::string();
    lines.push_back(fittedText(value, kCheckWidth) + ".." +
                    fittedText(file.prompts[i], kCheckWidth));
  }
  printFieldList(out, lines);
  c.moveCursor(kHintRow, 0);
  out.text(kLastFieldIs);
  out.text(file.lastFieldType == "N" ? kNumeric : kCharacter);
  return askKey(kVerify, "YN") == 'Y';
}

// The prompts, each filled with dots to the longest.
FieldTable promptsInFull(const ReportSession& session) {
  FieldTable entries;
  for (const std::string& prompt : session.prompts) {
    std::string entry = prompt;
    const size_t width = displayWidth(prompt), longest = static_cast<size_t>(session.longestPrompt);
    // With a longest prompt of 12, "CITY" gets 8 dots, and the longest itself none. The widths are
    // unsigned, so without the test a prompt wider than longestPrompt would wrap to a huge count.
    if (width < longest) entry.append(longest - width, '.');
    entries.push_back(std::move(entry));
  }
  return entries;
}

// Steps 2 to 8: a prompt file asked for, checked and approved; false for
// headings typed instead.
bool askNewPromptFile(ReportSession& session) {
  // The outer loop redraws the field list and the prior files, and is taken again only when the
  // approval is answered N. The inner loop asks for another name on the screen as it stands, after
  // "//", an invalid name or a refusal.
  for (;;) {
    showFieldsFirst(session);
    showPriorFiles(session);
    PromptFile file;
    for (;;) {
      const std::string answer = askName();
      // RETURN alone leaves the session as it was, since nothing is stored before the approval.
      if (answer.empty()) return false;
      if (answer == "//") {
        dosEscape();
        continue;
      }
      const std::string name = promptFileOfAnswer(session.priorPromptFiles, answer);
      if (!validateFileName(name)) {
        console().delayMs(kMessagePauseMs);
        continue;
      }
      bool blink = false;
      const std::string_view refusal = refusalOf(session, name, file, blink);
      if (refusal.empty()) {
        if (!approved(session, file)) break;
        session.promptsAccepted = true;
        session.promptFile = name;
        session.promptLastFieldType = file.lastFieldType;
        session.prompts = std::move(file.prompts);
        // Measured on session.prompts because file.prompts has just been moved from, and with
        // displayWidth because promptsInFull fills the dots by that same measure.
        session.longestPrompt = 0;
        for (const std::string& prompt : session.prompts)
          session.longestPrompt =
              std::max(session.longestPrompt, static_cast<int>(displayWidth(prompt)));
        return true;
      }
      if (blink) {
        refuseBlinkingWithPause(refusal);
      } else {
        refuseWithPause(refusal);
      }
    }
  }
}

}  // namespace

FieldTable fieldListBeforeItems(const ReportSession& session) {
  if (session.promptsAccepted) return promptsInFull(session);
  FieldTable values = session.shownRecord;
  // Gives exactly one entry per field: a shorter record is filled up with empty values, a longer
  // one is cut.
  values.resize(static_cast<size_t>(session.fieldCount));
  return values;
}

void askPromptPrintLength(ReportSession& session, ReportDesign& design) {
  Console& c = console();
  PrintStatements& out = c.screen();
  for (;;) {
    design.promptPrintLength = 0;
    if (!design.tabularBlock) {
      c.clearScreen();
      printFieldList(out, promptsInFull(session));
      c.moveCursor(kHintRow, 0);
      out.text(kLongestIs);
      out.number(session.longestPrompt, AfterNumber::MoreItems);
      out.text(kCharacters);
      design.promptPrintLength = askNumberInRange(kAskPrintLength, 0, kLongestPrintLength);
    }
    // Rebuilt from the full prompts on every pass. If length 5 is tried, refused, and 10 chosen
    // next, the text comes from session.prompts again and not from the entries already cut to 5.
    session.formattedPrompts.clear();
    for (const std::string& prompt : session.prompts)
      session.formattedPrompts.push_back(
          fittedText(prompt, static_cast<size_t>(design.promptPrintLength)));
    // The block format leaves only here, after the loop above, so formattedPrompts still has one
    // entry per prompt, made with length 0.
    if (design.tabularBlock) return;
    c.clearScreen();
    FieldTable printed;
    // The colon and space belong to this preview only; formattedPrompts is kept without them.
    for (const std::string& prompt : session.formattedPrompts) printed.push_back(prompt + ": ");
    printFieldList(out, printed);
    if (askKey(kLookRight, "YN") == 'Y') return;
  }
}

bool labelFormatHasPrompts(const ReportSession& session, const ReportDesign& design) {
  return session.promptsAccepted || design.headingsFromPrompts;
}

bool askPromptFileForHeadings(ReportSession& session, ReportDesign& design) {
  if (!session.promptsAccepted && !askNewPromptFile(session)) return false;
  // Reached also when the prompts were accepted for an earlier report, so each label format
  // chooses its own length. The design's kind and tabularBlock must be settled before this call,
  // because they decide whether the length is asked.
  if (design.kind == ReportKind::LabelFormat) askPromptPrintLength(session, design);
  return true;
}

}  // namespace korvinex::korvine6
