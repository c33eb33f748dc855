#include "korvinex/job_questions.h"

#include <string>
#include <string_view>

#include "common/answers.h"
#include "common/console.h"
#include "common/dos_paths.h"
#include "common/error_screen.h"
#include "common/errors.h"
#include "common/field_list.h"
#include "common/job_parameters.h"
#include "common/programs.h"
#include "common/record_file.h"
#include "korvinex/field_count.h"
#include "korvinex/file_questions.h"
#include "korvinex/fixed_length.h"
#include "korvinex/record_count.h"
#include "korvinex/record_display.h"
#include "korvinex/selection_questions.h"
#include "korvinex/session.h"
#include "korvinex/sort_questions.h"
#include "korvinex/value_list.h"

namespace korvinex::main_program {

namespace {

constexpr std::string_view kSelectQuestion = "DO YOU WANT TO SELECT OR EXCLUDE RECORDS (Y/N) ===>";
constexpr std::string_view kModuleLoad = "PLEASE WAIT FOR MODULE LOAD";
constexpr uint8_t kReverse = 0x70;

constexpr std::string_view kSelectSortModule = "KORVINE1.EXE";
constexpr std::string_view kDataEntryModule = "KORVINE4.EXE";
constexpr std::string_view kReportModule = "KORVINE6.EXE";

// Line 1 of the hand-off, the return marker, then the module. Never returns:
// chainTo throws ChainRequest, or "CM" when the module is missing.
[[noreturn]] void handOff(Session& session, std::string_view module) {
  Console& c = console();
  writeHandOff(session.job);
  createReturnMarker();
  c.flushKeyboard();
  c.promptBar();
  c.printAttr(kModuleLoad, kReverse);
  closeAllFiles();
  chainTo(module);
}

// Option 4: a record, then the choice of selecting for the printed output.
void askReportSelection(Session& session) {
  showRecordDisplay(session);
  if (askKey(kSelectQuestion, "YN") == 'N') return;
  Console& c = console();
  c.clearScreen();
  printFieldList(c.screen(), session.fieldTable);
  askSelection(session);
}

// Options 1 to 5 and 8.
[[noreturn]] void runFileJob(Session& session, int option) {
  JobParameters& job = session.job;
  const bool sortOrSelect = option >= 1 && option <= 3;
  if (sortOrSelect) askWorkDrive(session);
  askInputFile(session);
  askMergeFile(session);
  if (option != 4) askOutputFile(session);
  testJobFields(session);
  if (sortOrSelect) countRecords(session);
  if (sortOrSelect || option == 5) showRecordDisplay(session);
  switch (option) {
    case 1:
      askSortKeys(session);
      askOutputForm(session);
      break;
    case 2:
      askSelection(session);
      askRejectedFile(session);
      askOutputForm(session);
      break;
    case 3:
      askSortKeys(session);
      showRecordDisplay(session);
      askSelection(session);
      askRejectedFile(session);
      askOutputForm(session);
      break;
    case 4:
      askReportSelection(session);
      break;
    default:  // 5 and 8: the module asks the rest
      break;
  }
  // Item 19 is "N" for the jobs that write a new file through the output stage.
  if (sortOrSelect) job.item19.assign(1, 'N');
  if (option == 4 || option == 5) {
    session.fieldTable.clear();
    handOff(session, kReportModule);
  }
  handOff(session, kSelectSortModule);
}

// Options 6, 7 and 9.
[[noreturn]] void runDataEntryJob(Session& session, int option) {
  askDataFile(session);
  if (option == 6) {
    askFieldCount(session);
  } else {
    testJobFields(session);
    countRecords(session);
    if (option == 9) requireFixedLength(session);
    showRecordDisplay(session);
  }
  handOff(session, kDataEntryModule);
}

// Option 10: the conversion runs here and the main menu follows.
void runConversion(Session& session) {
  askInputFile(session);
  askOutputFile(session);
  convertToFixedLength(session);
}

// A job left before its hand-off takes back the work files it wrote for its
// module, so that none of them is taken up by a later job or left behind.
void removeAbandonedWorkFiles(const JobParameters& job) {
  try {
    if (!job.listKind.empty()) {
      const std::string values = onWorkDrive(job.workDrive, kComparisonValuesFile);
      if (!matchingFiles(values).empty()) removeFile(values);
    }
    if (!job.workDrive.empty()) removeSortLeftovers(job.workDrive);
  } catch (const RuntimeError&) {
    // The job is being left anyway; what could not be removed is removed
    // with the next work drive answer or overwritten by the next list.
  }
}

}  // namespace

void runJob(Session& session, int option) {
  resetJob(session, std::to_string(option));
  refreshErrorScreenNames(session);
  try {
    switch (option) {
      case 6:
      case 7:
      case 9:
        runDataEntryJob(session, option);
      case 10:
        runConversion(session);
        return;
      default:
        runFileJob(session, option);
    }
  } catch (const BackToMenu&) {
    removeAbandonedWorkFiles(session.job);
    throw;
  } catch (const RuntimeError& error) {
    if (isFileNameCode(error.code)) removeAbandonedWorkFiles(session.job);
    throw;
  }
}

}  // namespace korvinex::main_program
