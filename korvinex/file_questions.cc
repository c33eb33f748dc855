#include "korvinex/file_questions.h"

#include "common/console.h"
#include "common/error_screen.h"
#include "common/errors.h"
#include "common/file_names.h"
#include "common/job_parameters.h"
#include "korvinex/answers.h"
#include "korvinex/field_count.h"

namespace korvinex {

namespace {

constexpr std::string_view kEscHint = "TO RETURN TO MAIN MENU FROM MOST PROMPTS ....  TOUCH ESC";
constexpr std::string_view kWorkSpace = "KORVINEX NEEDS SOME DISK SPACE FOR TEMPORARY WORK FILES.";
constexpr std::string_view kDesignate =
    "DESIGNATE ANY DRIVE THAT HAS DISK SPACE AVAILABLE....ESC=QUIT.";
constexpr std::string_view kWorkDrive = "Enter DISK DRIVE for WORK FILES (A-E) -----===>";

constexpr std::string_view kDosHint1 =
    "For DOS functions (ex. DIR /W) enter // instead of file name";
constexpr std::string_view kDosHint2 =
    "When finished with DOS return to KORVINEX by entering - EXIT";

constexpr std::string_view kInputFile = "Name of file to process (Paths may be used)===>";
constexpr std::string_view kMergeFile = "FILE TO MERGE WITH FIRST (RETURN=NONE) ----===>";
constexpr std::string_view kOutputFile = "FILE TO CREATE FOR OUTPUT OF RECORDS ------===>";
constexpr std::string_view kCreateFile = "NAME of FILE to CREATE -------------------===>";
constexpr std::string_view kAppendFile = "NAME of FILE to APPEND to ----------------===>";
constexpr std::string_view kUpdateFile = "NAME of FILE to update or SEARCH ---------===>";
constexpr std::string_view kFieldCount = "How many fields do you want ---------------===>";
constexpr std::string_view kFieldLimit = "40 IS MAXIMUM NUMBER OF FIELDS";

constexpr uint8_t kFrameAttribute = 1;
constexpr int kMaxFieldsAsked = 40;

// The frame and the two DOS lines every file question shows.
void showDosHint() {
  Console& c = console();
  c.clearScreen();
  c.moveCursor(10, 0);
  c.printNormal(Console::centerText(kDosHint1, " ", 79));
  c.moveCursor(11, 0);
  c.printNormal(Console::centerText(kDosHint2, " ", 79));
  c.drawBox(8, 0, 6, 80, kFrameAttribute);
}

// Option 6: the name of a new data file. Like an output name, but with the
// DOS escape and the hint screen of the data-entry questions.
std::string askNewDataFile(Session& session) {
  Console& c = console();
  for (;;) {
    showDosHint();
    const std::string name = askLine(kCreateFile);
    if (name == "//") {
      dosEscape();
      continue;
    }
    if (name.empty()) throw BackToMenu{};
    if (!validateFileName(name)) {
      c.delayMs(2000);
      continue;
    }
    if (fileHasData(name) && askOverwrite(name) == 'N') continue;
    session.job.inputFile = name;
    refreshNamesUsed(session);
    bool createTest = false;
    try {
      testCreate(name, createTest);
    } catch (const RuntimeError& error) {
      if (!isFileNameCode(error.code)) throw;
      showFileNameError(error.code, session.namesUsed);
      continue;
    }
    return name;
  }
}

}  // namespace

void askWorkDrive(Session& session) {
  Console& c = console();
  c.clearScreen();
  c.moveCursor(2, 0);
  c.printNormal(Console::centerText(kEscHint, " ", 79));
  c.moveCursor(10, 13);
  c.printNormal(kWorkSpace);
  c.moveCursor(11, 13);
  c.printNormal(kDesignate);
  c.drawBox(8, 0, 6, 80, kFrameAttribute);
  const char drive = askKey(kWorkDrive, "ABCDE");
  session.job.workDrive = std::string(1, drive) + ":";
  // A multi-field sort file or a pass state left by an abandoned job would
  // otherwise be taken up by this job's sort.
  removeSortLeftovers(session.job.workDrive);
}

void askInputFile(Session& session) {
  showDosHint();
  session.job.inputFile = askExistingFileName(kInputFile, EmptyAnswer::BackToMenu);
  refreshNamesUsed(session);
}

void askMergeFile(Session& session) {
  Console& c = console();
  for (;;) {
    showDosHint();
    const std::string name = askExistingFileName(kMergeFile, EmptyAnswer::None);
    const std::string_view refusal = mergeNameRefusal(session.job, name);
    if (!name.empty() && !refusal.empty()) {
      c.printBlink(refusal);
      c.delayMs(2000);
      continue;
    }
    session.job.mergeFile = name;
    refreshNamesUsed(session);
    return;
  }
}

void askOutputFile(Session& session) {
  console().clearScreen();
  const auto checkNames = [&session](const std::string& name) {
    const std::string_view refusal = outputNameRefusal(session.job, name);
    if (!refusal.empty()) {
      Console& c = console();
      c.screen().text(refusal);
      c.delayMs(2000);
      return false;
    }
    // Listed by the error screen should the create test fail.
    session.job.outputFile = name;
    refreshNamesUsed(session);
    return true;
  };
  session.job.outputFile =
      askOutputFileName(kOutputFile, EmptyAnswer::BackToMenu, checkNames, session.namesUsed);
  refreshNamesUsed(session);
}

void askDataFile(Session& session) {
  JobParameters& job = session.job;
  if (job.option == "6") {
    job.inputFile = askNewDataFile(session);
    return;
  }
  showDosHint();
  job.inputFile =
      askExistingFileName(job.option == "7" ? kAppendFile : kUpdateFile, EmptyAnswer::BackToMenu);
  refreshNamesUsed(session);
}

void askFieldCount(Session& session) {
  Console& c = console();
  for (;;) {
    const std::string answer = askLine(kFieldCount);
    if (answer.empty()) throw BackToMenu{};
    const int32_t fields = wholeNumber(answer);
    if (fields < 1) {
      c.beep();
      continue;
    }
    if (fields > kMaxFieldsAsked) {
      c.printBlink(kFieldLimit);
      c.delayMs(2000);
      c.clearFromRemembered();
      continue;
    }
    session.job.fieldCount = fields;
    return;
  }
}

}  // namespace korvinex
