/*
 * Supplies a job's prompts from a stored file, shapes them for display and can store them again at
 * the end. An accepted file fills job.prompts; trimming then measures the longest one, the display
 * length is set from it or asked for, and the two display lists are rebuilt to that length. The
 * steps depend on this order, and setUpPrompts runs the same last steps after typed prompts. The
 * dialogues are loops in which a refused answer starts the questions over, and results pass along
 * in the shared job.
 */
#include "data_entry/prompt_files.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "common/answers.h"
#include "common/charset.h"
#include "common/console.h"
#include "common/dos_paths.h"
#include "common/errors.h"
#include "common/field_list.h"
#include "common/file_names.h"
#include "common/format.h"
#include "common/prompt_file.h"
#include "data_entry/naming.h"
#include "data_entry/questions.h"

namespace korvinex::korvine4 {

namespace {

// The dialogue.
constexpr std::string_view kAskShowPrior = "Touch RETURN to display PRIOR PROMPT FILES ===>";
constexpr std::string_view kDataFileIs = "Data file = ";
constexpr std::string_view kPriorListed =
    "         Prior 8 prompt files used listed below. Select by number if desired";
constexpr std::string_view kDosHint = "For DOS functions enter // instead of FILE NAME";
constexpr std::string_view kNoPromptFileHint = "IF NO PROMPT FILE is STORED THEN HIT RETURN  or";
constexpr std::string_view kAskPromptFile = "Enter FILE NAME TO RETRIEVE STORED PROMPTS ===>";
constexpr std::string_view kDosEscapeAnswer = "//";
constexpr std::string_view kSameAsInput = "PROMPT FILE SAME SAME AS INPUT FILE";
constexpr std::string_view kNotFound = "FILE NOT FOUND or NO RECORDS IN FILE";
constexpr std::string_view kWrongCount =
    "NUMBER OF PROMPTS DOES NOT AGREE WITH NUMBER OF FIELDS IN FILE";
constexpr std::string_view kDamaged = "PROMPT FILE IS DAMAGED OR INCOMPLETE";
constexpr std::string_view kTypeWarning =
    "LAST FIELD IN APPEND FILE NOT SAME AS INDICATED IN PROMPT FILE";
constexpr std::string_view kPromptFileIsFor =
    "This prompt file is for records whose last field is ";
constexpr std::string_view kNumeric = "NUMERIC";
constexpr std::string_view kCharacter = "CHARACTER";
constexpr std::string_view kAskVerify =
    "Verify that this promptfile IS to be used (Y/N) --------===>";

// The display-length set-up.
constexpr std::string_view kLongestIs = "THE LONGEST PROMPT IS ";
constexpr std::string_view kCharacters = " CHARACTERS";
constexpr std::string_view kAskDisplayLength =
    "DESIRED PROMPT LENGTH FOR DISPLAY AND PRINTING? (0-30) -===>";
constexpr std::string_view kAskLooksOk =
    "THIS IS WHAT THE PROMPTS WILL LOOK LIKE. OK? (Y/N) -----===>";

// The prompt-store question.
constexpr std::string_view kAskStore = "FILE to STORE PROMPTS (RETURN to NOT STORE) ==>";
constexpr std::string_view kStoreSameName =
    "FILE FOR PROMPTS MUST HAVE A DIFFERENT NAME FROM OTHER FILES USED";
constexpr std::string_view kStoreFailed = "File name error. ";
constexpr std::string_view kStoreFailedHint =
    "Subdirectory or file name may not be valid or no disk space.";
constexpr std::string_view kTouchReturn = "Touch return to continue....";

constexpr int kListPosition = 10;  // print position of the data file and history lines
constexpr int kHintRow = 21, kHintColumn = 17;
constexpr int kMessageRow = 22;

void showAt(int row, int column, std::string_view text) {
  Console& c = console();
  c.moveCursor(row, column);
  c.printNormal(text);
}

// Step 2 and 3: the data file, the history, the hints.
void showPriorPromptFiles(const EntryJob& job) {
  Console& c = console();
  PrintStatements& out = screen();
  c.clearScreen();
  out.tab(kListPosition);
  screen().textLine(std::string(kDataFileIs) + job.dataFile);
  const std::vector<std::string>& history = job.historyAtStart;
  if (!history.empty()) {
    out.newLine();
    out.newLine();
    screen().textLine(kPriorListed);
    out.newLine();
    printPromptHistory(out, history, kListPosition);
    out.newLine();
  }
  showAt(kHintRow, kHintColumn, kDosHint);
  showAt(kHintRow + 1, kHintColumn, kNoPromptFileHint);
}

// An empty type from KORVINEX (a file it could not tell) agrees with both.
bool typesDiffer(std::string_view promptFileType, std::string_view fileType) {
  return !fileType.empty() && typeLetter(typeOf(promptFileType)) != fileType;
}

std::string_view faultMessage(PromptFileFault fault) {
  switch (fault) {
    case PromptFileFault::NotFound:
      return kNotFound;
    case PromptFileFault::WrongCount:
      return kWrongCount;
    case PromptFileFault::Damaged:
      return kDamaged;
    case PromptFileFault::None:
      break;
  }
  return {};
}

}  // namespace

// False on an empty answer, which sends setUpPrompts to typing the prompts; true once a file has
// been read and confirmed. Refusals, the DOS escape and an N go back to the first screen.
bool runPromptFileDialogue(EntryJob& job) {
  Console& c = console();
  for (;;) {
    c.clearScreen();
    printFieldList(screen(), job.firstRecord);
    askLine(kAskShowPrior);
    showPriorPromptFiles(job);
    const std::string answer = askLine(kAskPromptFile);
    if (answer.empty()) {
      setLastPromptName(job, "");
      return false;
    }
    if (answer == kDosEscapeAnswer) {
      dosEscape();
      continue;
    }
    // The answer may pick a listed file by number, so the checks below work on the resulting name
    // and not on what was typed.
    const std::string name = promptFileOfAnswer(job.historyAtStart, answer);
    if (!validateFileName(name)) {
      // A name that could not be read back is kept out of the history.
      setLastPromptName(job, "");
      c.delayMs(kMessagePauseMs);
      continue;
    }
    setLastPromptName(job, name);
    if (!name.empty() && sameFile(name, job.dataFile)) {
      refuseWithPause(kSameAsInput);
      continue;
    }
    PromptFile file;
    const PromptFileFault fault = readPromptFile(name, job.fieldCount, file);
    // A file refused for its count or as damaged has still set the last-field type. If the user
    // then gives up with RETURN, the C/N question of the naming path sets it again.
    if (fault != PromptFileFault::NotFound) job.lastField = typeOf(file.lastFieldType);
    if (fault != PromptFileFault::None) {
      refuseWithPause(faultMessage(fault));
      continue;
    }
    // A difference is announced but refuses nothing: job.lastField keeps the prompt file's type,
    // and the Y/N question below decides whether the file is used.
    if (job.option != '6' && typesDiffer(file.lastFieldType, job.fileLastFieldType)) {
      screen().textLine(kTypeWarning);
      c.delayMs(kMessagePauseMs);
    }
    // Set before the user has agreed, because guideEntries reads job.prompts for the list shown
    // next. After an N they stay until another file or the naming replaces them.
    job.prompts = file.prompts;
    c.clearScreen();
    printFieldList(screen(), guideEntries(job));
    showAt(kMessageRow, 0,
           std::string(kPromptFileIsFor)
               .append(job.lastField == LastFieldType::Numeric ? kNumeric : kCharacter));
    if (askKeyOnBar(kAskVerify, "YN") == 'N') continue;
    // Trimming comes first: setDisplayLength reads the longestPrompt worked out there.
    trimPrompts(job);
    setDisplayLength(job);
    return true;
  }
}

void trimPrompts(EntryJob& job) {
  for (std::string& prompt : job.prompts) {
    // The position found is one less than the length to keep: "NAME  " gives 3 and is cut to 4
    // characters. A prompt that is empty or all blanks gives npos and ends up empty.
    const size_t end = prompt.find_last_not_of(' ');
    prompt.resize(end == std::string::npos ? 0 : end + 1);
    // Starts from the value already in the job, so a call can raise longestPrompt but not lower
    // it.
    job.longestPrompt = std::max(job.longestPrompt, static_cast<int>(displayWidth(prompt)));
  }
  job.promptsKnown = true;
}

void rebuildDisplayPrompts(EntryPrompts& prompts) {
  const size_t length = static_cast<size_t>(prompts.displayLength);
  prompts.displayPrompts.clear();
  prompts.listEntries.clear();
  for (const std::string& prompt : prompts.prompts) {
    // With a length of 6, "NAME" becomes "NAME  ", and "NAME  : " in the list. The list entry is
    // made first because shown is moved away after it.
    std::string shown = fittedText(prompt, length);
    prompts.listEntries.push_back(shown + ": ");
    prompts.displayPrompts.push_back(std::move(shown));
  }
}

// Option 6 takes the length without a question: a longest prompt of 12 gives 12, one of 34 gives
// 30. Other options repeat both screens until the answer is Y.
void setDisplayLength(EntryJob& job) {
  Console& c = console();
  PrintStatements& out = screen();
  for (;;) {
    c.clearScreen();
    if (job.option == '6') {
      job.displayLength = std::min(job.longestPrompt, kMaxDisplayLength);
      rebuildDisplayPrompts(job);
      return;
    }
    // Shows the full prompts, which rebuilding leaves untouched, so after an N a longer length
    // brings back text that a shorter one had cut.
    printFieldList(out, job.prompts);
    c.moveCursor(kMessageRow, 0);
    out.text(kLongestIs);
    out.number(job.longestPrompt, AfterNumber::MoreItems);
    out.text(kCharacters);
    job.displayLength = askNumberInRange(kAskDisplayLength, 0, kMaxDisplayLength);
    rebuildDisplayPrompts(job);
    c.clearScreen();
    printFieldList(out, job.listEntries);
    if (askKeyOnBar(kAskLooksOk, "YN") == 'Y') return;
  }
}

void askPromptStore(EntryJob& job) {
  Console& c = console();
  PrintStatements& out = screen();
  for (;;) {
    c.clearScreen();
    recordInPromptHistory(job.historyAtStart, job.lastPromptName);
    const std::string name = askLine(kAskStore);
    if (name.empty()) return;
    if (!validateFileName(name)) {
      c.delayMs(kMessagePauseMs);
      continue;
    }
    // Refused before the history takes it: it names no prompt file.
    if (const std::string refusal = workFileNameRefusal(name); !refusal.empty()) {
      refuseWithPause(refusal);
      continue;
    }
    setLastPromptName(job, name);
    recordInPromptHistory(job.historyAtStart, name);
    if (sameFile(name, job.dataFile)) {
      refuseWithPause(kStoreSameName);
      continue;
    }
    // An N here goes back to the store question, where another name or RETURN can be given.
    if (fileHasData(name) && askOverwrite(name, OverwriteDashes::DataEntry) == 'N') continue;
    try {
      // The display form is what gets stored: with a length of 10, a 25-character prompt goes into
      // the file as its first 10 characters, and a later job cannot get the rest back from it.
      writePromptFile(name, typeLetter(job.lastField), job.displayPrompts);
    } catch (const RuntimeError& error) {
      // Errors with a code that is not about file names are passed on to the caller; the others
      // lead back to the store question.
      if (!isFileNameCode(error.code)) throw;
      screen().textLine(kStoreFailed);
      screen().textLine(kStoreFailedHint);
      out.tab(kListPosition);
      screen().textLine(name);
      out.newLine();
      out.text(kTouchReturn);
      c.readLineInput();
      continue;
    }
    return;
  }
}

}  // namespace korvinex::korvine4
