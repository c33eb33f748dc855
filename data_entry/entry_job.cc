/*
 * Helpers shared by the job's dialogues, working on the EntryJob or its EntryRun part and keeping
 * no job state of their own. The error screen's names are rebuilt only on request, so code that
 * sets dataFile directly must call refreshErrorScreenNames afterwards.
 */
#include "data_entry/entry_job.h"

#include "common/console.h"
#include "common/errors.h"
#include "common/free_memory.h"
#include "common/prompt_file.h"
#include "common/record_file.h"

namespace korvinex::korvine4 {

void refreshErrorScreenNames(EntryJob& job) {
  job.namesUsed = {job.dataFile, "", "", "", job.lastPromptName};
}

void setLastPromptName(EntryJob& job, std::string_view name) {
  job.lastPromptName = name;
  refreshErrorScreenNames(job);
}

void recordHistoryQuietly(const EntryRun& run) {
  try {
    recordInPromptHistory(run.historyAtStart, run.lastPromptName);
  } catch (const RuntimeError&) {
    // Asking again would only fail again on the way out; the old history
    // stays whole.
  }
}

int32_t checkedRecordLength(int32_t length) {
  if (length < 0 || length > kMaxRecordLength - 2) {
    setLastErrorCode("OM");
    throw RuntimeError{"OM"};
  }
  return length;
}

// With 10 records in the file and 2 added, option 7 shows 13 and option 6 shows 3. endEntry moves
// added into recordCount and zeroes it, so no record counts twice.
int32_t recordOnScreen(const EntryJob& job) {
  if (job.option == '6') return job.added + 1;
  if (job.option == '9') return job.currentRecord;
  return job.recordCount + job.added + 1;
}

void showFreeMemory(const EntryRun& run) {
  if (!run.memoryMonitor) return;
  PrintStatements& out = console().screen();
  out.number(static_cast<double>(largestFreeBlock()), AfterNumber::LastItem);
  out.newLine();
}

std::string typeLetter(LastFieldType type) { return type == LastFieldType::Numeric ? "N" : "C"; }

// The match is exact: an empty letter or a lower-case n gives Character.
LastFieldType typeOf(std::string_view letter) {
  return letter == "N" ? LastFieldType::Numeric : LastFieldType::Character;
}

}  // namespace korvinex::korvine4
