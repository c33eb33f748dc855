#include "select_sort/korvine3/start_up.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/errors.h"
#include "common/job_parameters.h"
#include "common/programs.h"
#include "common/record_file.h"
#include "common/work_files.h"
#include "select_sort/korvine3/merge_job.h"
#include "select_sort/korvine3/merge_results.h"
#include "select_sort/korvine3/output_stage.h"

namespace korvinex::korvine3 {
namespace {

constexpr std::string_view kOutputStage = "KORVINE5.OVR";
constexpr size_t kMaxBlankLine = 2880;

}  // namespace

ProgramInfo korvine3Program(ErrorScreenNames& namesUsed) {
  ProgramInfo info;
  info.name = "KORVINE3";
  info.namesUsed = &namesUsed;
  return info;
}

void runKorvine3(ErrorScreenNames& namesUsed) {
  MergeResults results;
  claimHandOff();
  results.job = readMergeJob();
  const MergeJob& job = results.job;
  claimSortWorkFiles(job.workDrive);
  namesUsed = {job.inputFile, job.mergeFile, job.outputFile, job.rejectFile};

  const size_t tableSize = static_cast<size_t>(std::max<int32_t>(job.recordCount, 0)) + 1;
  if (job.option == "2") {
    results.included.assign(tableSize, false);
  } else {
    results.order.assign(tableSize, 0);
    // Only the rejected records are found by their positions: without a
    // rejected-records file the table is not made, and its memory is spared.
    if (!job.rejectFile.empty()) results.position.assign(tableSize, 0);
  }
  results.blankLine.assign(
      std::min(static_cast<size_t>(std::max(job.longestRecord, 0)), kMaxBlankLine), ' ');
  try {
    if (job.option == "2") {
      readSelectionMarks(results);
    } else {
      removeFile(job.workDrive + std::string(kKeyFile));
      mergeRunFiles(results, HeadOrdering::HeadTree);
    }
  } catch (const RuntimeError&) {
    // A full work drive, a run that vanished: the error screen follows, and
    // no part of the job may be taken up later, as after a failed sort pass.
    for (int channel = 1; channel <= kChannelCount; ++channel) closeQuietly(channel);
    removeSortLeftovers(job.workDrive);
    removeFile(kHandOffFile);
    throw;
  }

  registerOverlay(kOutputStage, [&results] { runOutputStage(results); });
  closeAllFiles();
  chainTo(kOutputStage);
}

}  // namespace korvinex::korvine3
