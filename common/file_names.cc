#include "common/file_names.h"

#include <cctype>
#include <cstring>

#include "common/answers.h"
#include "common/console.h"
#include "common/dos_paths.h"
#include "common/errors.h"
#include "common/programs.h"
#include "common/record_file.h"
#include "common/text_order.h"
#include "common/work_files.h"

namespace korvinex {

namespace {

constexpr std::string_view kInvalidFileName = "INVALID FILENAME";
constexpr std::string_view kNotADataFile = "NOT A DATA FILE - ";
constexpr std::string_view kWorkFileName = "WORK FILE NAME NOT ALLOWED - ";
constexpr std::string_view kAlreadyAFile = " THERE IS ALREADY A FILE NAMED ";
constexpr std::string_view kOverwriteQuestion = "Do you want to OVERWRITE it? (Y/N) ";
constexpr std::string_view kDosMessage = "Perform DOS functions then A>EXIT to return to KORVINEX";
constexpr std::string_view kDosExitHere = "On this system the command is: exit";
constexpr std::string_view kDosFailed = "Function failed... COMMAND.COM probably not on disk";
constexpr std::string_view kDosEscapeAnswer = "//";
constexpr const char* kForbiddenCharacters = "\"+,;=/?*[] ";

int overwriteDashCount(OverwriteDashes dashes) {
  switch (dashes) {
    case OverwriteDashes::DataEntry:
      return 21;
    case OverwriteDashes::ReportFormat:
      return 8;
    case OverwriteDashes::Standard:
      break;
  }
  return 14;
}

// The question's screen, then the bar with "+RETURN", the prompt and the
// answer read as a line; what follows the answer (a refusal, the DOS
// escape's messages) starts on the next row.
std::string readAnswer(const FileNameQuestion& question) {
  if (question.screen) question.screen();
  return askLine(question.prompt);
}

void refuse(std::string_view message) {
  console().printBlink(message);
  console().delayMs(kMessagePauseMs);
}

// The job's own checks as the question states them: false when the name was
// refused (refusal written and paused).
using NameCheck = std::function<bool(const std::string&)>;

NameCheck refusalCheck(const FileNameQuestion& question) {
  return [&question](const std::string& name) {
    if (!question.refusal) return true;
    std::string message = question.refusal(name);
    if (message.empty()) return true;
    refuse(message);
    return false;
  };
}

// An empty answer: BackToMenu, or "" for "no file".
std::string emptyAnswer(const FileNameQuestion& question) {
  if (question.empty == EmptyAnswer::BackToMenu) throw BackToMenu{};
  return {};
}

}  // namespace

bool validateFileName(std::string_view name) {
  bool refused = false;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c == ':' ? i != 1 : std::strchr(kForbiddenCharacters, c) != nullptr) refused = true;
  }
  // strchr finds the terminating NUL too; a NUL byte in a name is refused as well.
  if (refused) {
    // In place of the rest of the row: the tail of a long name typed there.
    console().clearToLineEnd();
    console().printBlink(kInvalidFileName);
  }
  return !refused;
}

bool fileHasData(std::string_view name) {
  // A device is never read: it may have no end (\DEV\ZERO) or wait for ever.
  if (!isDataFileOrAbsent(name)) return false;
  int channel = takeChannel();
  if (!openIfPresent(channel, name, 0, 1)) return false;
  bool hasData = true;
  try {
    readItem(channel);
  } catch (const EndOfFile&) {
    hasData = false;
  } catch (const RuntimeError& error) {
    closeFile(channel);
    // A first item too long to be read is data all the same; its reader
    // refuses the file.
    if (error.code == "OM") return true;
    throw;
  } catch (...) {
    closeFile(channel);
    throw;
  }
  closeFile(channel);
  return hasData;
}

char askOverwrite(std::string_view name, OverwriteDashes dashes) {
  Console& screen = console();
  screen.beep();
  screen.moveCursor(22, 0);
  PrintStatements& out = screen.screen();
  out.text(std::string(kAlreadyAFile) + std::string(name));
  out.newLine();
  screen.promptBarEsc();
  std::string question(kOverwriteQuestion);
  question.append(overwriteDashCount(dashes), '-');
  question += "===>";
  screen.printAttr(question, screen.barAttribute());
  for (;;) {
    const int key = screen.readChoiceKey();
    if (key == kKeyEscape) throw BackToMenu{};
    const char answer = key >= 32 && key < 256 ? toUpper(static_cast<char>(key)) : '\0';
    if (answer == 'Y' || answer == 'N') return answer;
    // The bell's backspace takes back an echoed key; a key that was not
    // echoed gets the bell alone, so the prompt stays as it was.
    screen.beep();
  }
}

std::string workFileNameRefusal(std::string_view name) {
  const size_t cut = name.find_last_of(":\\/");
  const std::string_view last = cut == std::string_view::npos ? name : name.substr(cut + 1);
  for (std::string_view workFile : kWorkFileNames) {
    if (matchWildcard(workFile, last)) return std::string(kWorkFileName) + std::string(name);
  }
  return {};
}

void testCreate(std::string_view name, bool& createTestFlag) {
  int channel = takeChannel();
  createTestFlag = true;
  // The output is made beside the name and put in its place only when it is
  // complete: what can be made there now can be made then, and an old file
  // of that name is not touched by the test.
  createOutputFile(channel, name, 0, 1);
  deleteFile(channel);
  createTestFlag = false;
}

void dosEscape() {
  Console& screen = console();
  PrintStatements& out = screen.screen();
  // The question's screen comes back as it was, whoever drew it.
  std::string question = screen.saveScreen();
  // Both lines stay on the shell's screen while the command processor runs.
  out.text(kDosMessage);
  out.newLine();
  out.text(kDosExitHere);
  out.newLine();
  screen.suspend();
  int result = runProgram(commandProcessor(), "");
  screen.resume();
  if (result != 0) {
    out.text(kDosFailed);
    out.newLine();
    screen.delayMs(kMessagePauseMs);
  }
  screen.restoreScreen(question);
}

std::string askExistingFileName(const FileNameQuestion& question) {
  for (;;) {
    std::string name = readAnswer(question);
    if (question.dosEscape && name == kDosEscapeAnswer) {
      dosEscape();
      continue;
    }
    if (name.empty()) return emptyAnswer(question);
    if (!validateFileName(name)) {
      console().delayMs(kMessagePauseMs);
      continue;
    }
    if (!refusalCheck(question)(name)) continue;
    if (!fileHasData(name)) {
      refuse(question.notFound);
      continue;
    }
    return name;
  }
}

std::string askExistingFileName(std::string_view prompt, EmptyAnswer empty) {
  FileNameQuestion question;
  question.prompt = prompt;
  question.empty = empty;
  return askExistingFileName(question);
}

namespace {

// names: what the error screen lists, read when it is shown, so that a name
// the caller's checks have just recorded is among them.
std::string askOutput(const FileNameQuestion& question, const NameCheck& accepted,
                      const ErrorScreenNames* names) {
  for (;;) {
    std::string name = readAnswer(question);
    if (question.dosEscape && name == kDosEscapeAnswer) {
      dosEscape();
      continue;
    }
    if (name.empty()) return emptyAnswer(question);
    if (!validateFileName(name)) {
      console().delayMs(kMessagePauseMs);
      continue;
    }
    if (const std::string refusal = workFileNameRefusal(name); !refusal.empty()) {
      refuse(refusal);
      continue;
    }
    if (!accepted(name)) continue;
    // A device, a pipe or a folder under the name is never written over.
    if (!isDataFileOrAbsent(name)) {
      refuse(std::string(kNotADataFile) + name);
      continue;
    }
    if (fileHasData(name) && askOverwrite(name, question.dashes) == 'N') {
      if (question.pauseAfterNo) console().delayMs(kMessagePauseMs);
      continue;
    }
    ErrorScreenNames* slots = question.namesUsed;
    if (slots != nullptr && question.nameSlot >= 0 &&
        question.nameSlot < static_cast<int>(slots->size()))
      (*slots)[question.nameSlot] = name;
    bool createTest = false;
    try {
      testCreate(name, createTest);
    } catch (const RuntimeError& error) {
      // Only a failure of the creation itself brings the question back.
      if (!createTest || !isFileNameCode(error.code)) throw;
      createTest = false;
      showFileNameError(error.code, names != nullptr ? *names : ErrorScreenNames{});
      continue;
    }
    return name;
  }
}

}  // namespace

std::string askOutputFileName(const FileNameQuestion& question) {
  return askOutput(question, refusalCheck(question), question.namesUsed);
}

std::string askOutputFileName(std::string_view prompt, EmptyAnswer empty,
                              const std::function<bool(const std::string&)>& checkNames,
                              const ErrorScreenNames& namesUsed, OverwriteDashes dashes) {
  FileNameQuestion question;
  question.prompt = prompt;
  question.empty = empty;
  question.dashes = dashes;
  question.dosEscape = false;
  // The caller's checks may record the name in namesUsed; the error screen
  // reads the list as it is then.
  return askOutput(
      question, [&checkNames](const std::string& name) { return !checkNames || checkNames(name); },
      &namesUsed);
}

}  // namespace korvinex
