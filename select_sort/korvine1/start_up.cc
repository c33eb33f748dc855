#include "select_sort/korvine1/start_up.h"

#include <optional>

#include "common/console.h"
#include "common/errors.h"
#include "common/job_parameters.h"
#include "common/record_file.h"
#include "common/selection.h"
#include "common/work_files.h"
#include "select_sort/korvine1/hand_off.h"
#include "select_sort/korvine1/key_pass.h"
#include "select_sort/korvine1/move_fields.h"

namespace korvinex::korvine1 {

ProgramInfo korvine1Program(ErrorScreenNames& namesUsed) {
  ProgramInfo info;
  info.name = "KORVINE1";
  info.namesUsed = &namesUsed;
  return info;
}

void runKorvine1(ErrorScreenNames& namesUsed) {
  claimHandOff();
  openFile(kHandOffChannel, kHandOffFile, 0, 1);
  Korvine1Job job = jobFromParameters(readJobLine(kHandOffChannel));
  const JobParameters& p = job.params;
  claimSortWorkFiles(p.workDrive);
  namesUsed = {p.inputFile, p.mergeFile, p.outputFile, p.rejectFile};
  if (job.option == '8') {
    deleteFile(kHandOffChannel);
    runMoveFields(job);
  }
  // Lines 2 and 3 are appended when the pass is done; until then the file
  // is not held open, so an error screen leaves it as KORVINEX wrote it.
  closeFile(kHandOffChannel);

  if (std::optional<MultiFieldSort> multi = readMultiFieldSort(p.workDrive)) {
    addLesserFields(job, *multi);
  }
  SelectionLists lists;
  if (job.selection.comparator == "LS") {
    lists = prepareLists(job.selection,
                         readComparisonValues(onWorkDrive(p.workDrive, kComparisonValuesFile)));
  }
  runKeyPass(job, lists);
}

}  // namespace korvinex::korvine1
