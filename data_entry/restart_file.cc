#include "data_entry/restart_file.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "common/console.h"
#include "common/errors.h"
#include "common/programs.h"
#include "common/record_file.h"
#include "common/work_files.h"
#include "data_entry/prompt_files.h"
#include "data_entry/questions.h"

namespace korvinex::korvine4 {

namespace {

constexpr std::string_view kConsolidating = "CONSOLIDATING RAM FOR NEXT ARRAY ... PLEASE WAIT";
constexpr std::string_view kThisProgram = "KORVINE4.EXE";

}  // namespace

void restartForNewIndex(EntryJob& job) {
  // Line 1 the job, then the prompts in full.
  const int channel = takeChannel();
  createOutputFile(channel, kRestartFile, 0, 1);
  writeItems(channel, {Item(std::string("9")), Item(job.fileKind), Item(job.dataFile),
                       Item(job.recordLength), Item(job.recordCount), Item(job.fieldCount),
                       Item(job.fileLastFieldType), Item(typeLetter(job.lastField)),
                       Item(static_cast<int32_t>(job.displayLength)),
                       Item(static_cast<int32_t>(job.fieldsPerScreen)),
                       Item(static_cast<int32_t>(job.longestPrompt))});
  for (const std::string& prompt : job.prompts) writeItems(channel, {Item(prompt)});
  closeFile(channel);
  Console& c = console();
  c.clearScreen();
  c.screen().text(kConsolidating);
  c.screen().newLine();
  // A name typed at the prompt-file dialogue is kept for the next run.
  recordHistoryQuietly(job);
  restoreBreakHandling();
  closeAllFiles();
  chainTo(kThisProgram);
}

bool readRestartFile(EntryJob& job) {
  const int channel = takeChannel();
  if (!openIfPresent(channel, kRestartFile, 0, 1)) return false;
  try {
    const std::string option = readItem(channel);
    job.option = option.empty() ? '\0' : option[0];
    job.fileKind = readItem(channel);
    job.dataFile = readItem(channel);
    job.recordLength = readIntegerItem(channel);
    job.recordCount = readIntegerItem(channel);
    job.fieldCount = readIntegerItem(channel);
    job.fileLastFieldType = readItem(channel);
    job.lastField = typeOf(readItem(channel));
    job.displayLength = readIntegerItem(channel);
    job.fieldsPerScreen = readIntegerItem(channel);
    job.longestPrompt = readIntegerItem(channel);
    job.prompts.clear();
    for (int32_t k = 0; k < job.fieldCount && k < kMaxFields; ++k)
      job.prompts.push_back(readItem(channel));
  } catch (const EndOfFile&) {
    // A state cut short cannot be taken up again.
    deleteFile(channel);
    setLastErrorCode("EF");
    throw RuntimeError{"EF"};
  }
  deleteFile(channel);
  checkedRecordLength(job.recordLength);
  // Whatever the file says, the screens keep their limits.
  job.displayLength = std::clamp(job.displayLength, 0, kMaxDisplayLength);
  if (job.fieldsPerScreen != 10) job.fieldsPerScreen = 20;
  rebuildDisplayPrompts(job);
  job.promptsKnown = true;
  job.restarted = true;
  return true;
}

}  // namespace korvinex::korvine4
