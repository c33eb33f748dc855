/*
 * Asks for the work drive, the file names and the field count of a job and stores the accepted
 * answers in session.job. A name question fills a FileNameQuestion with its prompt, the meaning of
 * an empty answer, the screen to draw and, where names may clash, a refusal callback, then hands
 * it to askExistingFileName or askOutputFileName. Order matters: the merge name is checked against
 * the input name, and the output name against both, so those must be stored first. Once a name is
 * stored, refreshErrorScreenNames runs so that the error screen's list follows the job.
 */
#include "korvinex/file_questions.h"

#include "common/answers.h"
#include "common/console.h"
#include "common/errors.h"
#include "common/file_names.h"
#include "common/job_parameters.h"
#include "korvinex/field_count.h"

namespace korvinex::main_program {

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
// The places of the data file and the output file among the names the
// error screen lists.
constexpr int kDataFileSlot = 0;
constexpr int kOutputSlot = 2;
// The same limit as kMaxJobFields in field_count.cc, and spelled out in the text of kFieldLimit;
// all three have to change together.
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

// Option 6: the name of a new data file. An output name, with the DOS
// escape and the hint screen of the data-entry questions.
std::string askNewDataFile(Session& session) {
  refreshErrorScreenNames(session);
  FileNameQuestion question;
  question.prompt = kCreateFile;
  question.empty = EmptyAnswer::BackToMenu;
  question.screen = showDosHint;
  // The question works with the session's own list through this pointer, hence the refresh before
  // the question is set up.
  question.namesUsed = &session.namesUsed;
  question.nameSlot = kDataFileSlot;
  return askOutputFileName(question);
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
  // The key alone is not yet a drive name: B becomes "B:".
  session.job.workDrive = std::string(1, drive) + ":";
  // Has to come before the removal below, which works on this drive.
  requireWorkDrive(session.job.workDrive);
  // A multi-field sort file or a pass state left by an abandoned job would
  // otherwise be taken up by this job's sort.
  removeSortLeftovers(session.job.workDrive);
}

void askInputFile(Session& session) {
  FileNameQuestion question;
  question.prompt = kInputFile;
  question.empty = EmptyAnswer::BackToMenu;
  question.screen = showDosHint;
  session.job.inputFile = askExistingFileName(question);
  refreshErrorScreenNames(session);
}

void askMergeFile(Session& session) {
  FileNameQuestion question;
  question.prompt = kMergeFile;
  // An empty answer is accepted here and stored as an empty mergeFile, which testJobFields takes
  // to mean that there is no second file to count.
  question.empty = EmptyAnswer::None;
  question.screen = showDosHint;
  // Holds session by reference, which is sound because the question is asked and dropped within
  // this call. The text is copied into a string, as the callback hands back a string and not a
  // view.
  question.refusal = [&session](const std::string& name) {
    return std::string(mergeNameRefusal(session.job, name));
  };
  session.job.mergeFile = askExistingFileName(question);
  refreshErrorScreenNames(session);
}

void askOutputFile(Session& session) {
  refreshErrorScreenNames(session);
  FileNameQuestion question;
  question.prompt = kOutputFile;
  question.empty = EmptyAnswer::BackToMenu;
  // A bare screen without the DOS hint, since dosEscape is turned off below and the hint would
  // offer a "//" that this question does not take.
  question.screen = [] { console().clearScreen(); };
  question.refusal = [&session](const std::string& name) {
    return std::string(outputNameRefusal(session.job, name));
  };
  question.dosEscape = false;
  question.namesUsed = &session.namesUsed;
  question.nameSlot = kOutputSlot;
  session.job.outputFile = askOutputFileName(question);
  refreshErrorScreenNames(session);
}

void askDataFile(Session& session) {
  JobParameters& job = session.job;
  // Option 6 creates its file and so goes through the output-name question; the other options need
  // a file that already exists.
  if (job.option == "6") {
    job.inputFile = askNewDataFile(session);
    refreshErrorScreenNames(session);
    return;
  }
  FileNameQuestion question;
  question.prompt = job.option == "7" ? kAppendFile : kUpdateFile;
  question.empty = EmptyAnswer::BackToMenu;
  question.screen = showDosHint;
  job.inputFile = askExistingFileName(question);
  refreshErrorScreenNames(session);
}

void askFieldCount(Session& session) {
  Console& c = console();
  for (;;) {
    const std::string answer = askLine(kFieldCount);
    // An empty answer is tested before the conversion, so that it leaves the job instead of being
    // judged as a number.
    if (answer.empty()) throw BackToMenu{};
    const int32_t fields = wholeNumber(answer);
    // An answer of 0 beeps and 41 shows the limit for a while; 1 and 40 both pass. Either refusal
    // asks again and leaves fieldCount as it was.
    if (fields < 1) {
      c.beep();
      continue;
    }
    if (fields > kMaxFieldsAsked) {
      c.printBlink(kFieldLimit);
      c.delayMs(kMessagePauseMs);
      c.clearFromRemembered();
      continue;
    }
    session.job.fieldCount = fields;
    return;
  }
}

}  // namespace korvinex::main_program
