/*
 * Starts the program and hands control to the report menu. runKorvine6 sets up the console, reads
 * the job line and deletes its file, then fills the one ReportSession that adding fields and the
 * menu work on. The order matters: the drive for the sort work files, the names for the error
 * screen and the selection all come from the job. The caller owns namesUsed, and both the program
 * info and the session point to it, so it must outlive the run.
 */
#include "reports/start_up.h"

#include <string>

#include "common/console.h"
#include "common/job_files.h"
#include "common/job_parameters.h"
#include "common/prompt_file.h"
#include "common/record_file.h"
#include "common/selection.h"
#include "common/work_files.h"
#include "reports/add_fields.h"
#include "reports/report_menu.h"
#include "reports/report_session.h"

namespace korvinex::korvine6 {

namespace {

constexpr char kFullBlock = '\xDB';  // the frames are solid bands
constexpr int kHandOffChannel = 19;
constexpr int kHandOffItems = 39;

JobParameters readHandOff() {
  openFile(kHandOffChannel, kHandOffFile, 0, 1);
  JobParameters job = readJobLine(kHandOffChannel, kHandOffItems);
  deleteFile(kHandOffChannel);
  return job;
}

}  // namespace

ProgramInfo korvine6Program(ErrorScreenNames& namesUsed) {
  ProgramInfo info;
  info.name = "KORVINE6";
  info.barAttribute = 0x17;
  info.namesUsed = &namesUsed;
  return info;
}

void runKorvine6(ErrorScreenNames& namesUsed) {
  Console& c = console();
  c.initVideo();
  c.initTimer();
  c.setBoxChars(std::string(6, kFullBlock));

  ReportSession session;
  claimHandOff();
  claimJobFile(kBlockReportFile);
  session.job = readHandOff();
  const JobParameters& job = session.job;
  claimSortWorkFiles(job.workDrive);
  session.fieldCount = job.fieldCount;
  // The names stand in the order of NameSlot; the empty fifth is the slot that the question for a
  // report-format file uses.
  namesUsed = {job.inputFile, job.mergeFile, job.outputFile, job.rejectFile, std::string()};
  session.namesUsed = &namesUsed;
  session.priorPromptFiles = readPromptHistory();
  session.selection = selectionCriteriaOf(job, kReportFill);
  // Only the comparator LS needs lists, so the comparison values are not read for any other.
  if (session.selection.comparator == "LS") {
    session.lists = prepareLists(
        session.selection, readComparisonValues(onWorkDrive(job.workDrive, kComparisonValuesFile)));
  }
  if (job.option == "5") addFields(session);
  try {
    reportMenu(session);
  } catch (...) {
    // The program is left (a chain, the error screen): a block format's work
    // file that waits for its printing, or was being printed, has no reader.
    removeFile(kBlockReportFile);
    throw;
  }
}

}  // namespace korvinex::korvine6
