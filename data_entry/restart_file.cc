#include "data_entry/restart_file.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/console.h"
#include "common/errors.h"
#include "common/item_line.h"
#include "common/programs.h"
#include "common/record_file.h"
#include "common/work_files.h"
#include "data_entry/prompt_files.h"
#include "data_entry/questions.h"

namespace korvinex::korvine4 {

namespace {

constexpr std::string_view kConsolidating = "CONSOLIDATING RAM FOR NEXT ARRAY ... PLEASE WAIT";
constexpr std::string_view kThisProgram = "KORVINE4.EXE";

// Line 1 of the restart file: the job state a new run takes up.
struct RestartLine {
  std::string option;
  std::string fileKind;
  std::string dataFile;
  int32_t recordLength = 0;
  int32_t recordCount = 0;
  int32_t fieldCount = 0;
  std::string fileLastFieldType;
  std::string lastFieldType;  // the job's, "C" or "N"
  int32_t displayLength = 0;
  int32_t fieldsPerScreen = 0;
  int32_t longestPrompt = 0;
};

// The one definition of line 1, for writer and reader; the prompts follow,
// one a line.
const auto kRestartItems = std::make_tuple(  //
    lineItem(&RestartLine::option), lineItem(&RestartLine::fileKind),
    lineItem(&RestartLine::dataFile), lineItem(&RestartLine::recordLength),
    lineItem(&RestartLine::recordCount), lineItem(&RestartLine::fieldCount),
    lineItem(&RestartLine::fileLastFieldType), lineItem(&RestartLine::lastFieldType),
    lineItem(&RestartLine::displayLength), lineItem(&RestartLine::fieldsPerScreen),
    lineItem(&RestartLine::longestPrompt));

}  // namespace

void restartForNewIndex(EntryJob& job) {
  // Line 1 the job, then the prompts in full.
  const int channel = takeChannel();
  createOutputFile(channel, kRestartFile, 0, 1);
  const RestartLine line{"9",
                         job.fileKind,
                         job.dataFile,
                         job.recordLength,
                         job.recordCount,
                         job.fieldCount,
                         job.fileLastFieldType,
                         typeLetter(job.lastField),
                         static_cast<int32_t>(job.displayLength),
                         static_cast<int32_t>(job.fieldsPerScreen),
                         static_cast<int32_t>(job.longestPrompt)};
  writeLineItems(channel, line, kRestartItems);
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
    const RestartLine line = readLineItems<RestartLine>(channel, kRestartItems);
    job.option = line.option.empty() ? '\0' : line.option[0];
    job.fileKind = line.fileKind;
    job.dataFile = line.dataFile;
    job.recordLength = line.recordLength;
    job.recordCount = line.recordCount;
    job.fieldCount = line.fieldCount;
    job.fileLastFieldType = line.fileLastFieldType;
    job.lastField = typeOf(line.lastFieldType);
    job.displayLength = line.displayLength;
    job.fieldsPerScreen = line.fieldsPerScreen;
    job.longestPrompt = line.longestPrompt;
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
