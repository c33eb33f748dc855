#include "data_entry/append.h"

#include <algorithm>
#include <string_view>

#include "common/answers.h"
#include "common/console.h"
#include "common/errors.h"
#include "common/record_file.h"
#include "data_entry/entry.h"
#include "data_entry/naming.h"
#include "data_entry/questions.h"
#include "data_entry/restart_file.h"
#include "data_entry/update.h"

namespace korvinex::korvine4 {

namespace {

constexpr std::string_view kCannotReachEnd = "Error Reading to End of File";
constexpr std::string_view kAskUpdateNow =
    "UPDATE WITH OPTION 9 (RANDOM ACCESS) NOW? (Y/N) --------===>";

// Reads fixed-length records from record START to the end; false when START
// already lies beyond it.
bool readToTheEnd(int32_t start) {
  seekRecord(kDataChannel, start);
  bool any = false;
  try {
    for (;;) {
      readLine(kDataChannel);
      any = true;
    }
  } catch (const EndOfFile&) {
  }
  return any;
}

// Opens the data file with the next write going just after its last
// record, whatever the job counted: a fixed-length file is read from the
// record before its last (from its first when the count lies beyond the
// file), any other is positioned by its last bytes. Blank lines after the
// last record give way to the new records.
void openAtTheEnd(const EntryJob& job) {
  if (job.fileKind == "R") {
    openFile(kDataChannel, job.dataFile, job.recordLength + 2, 1);
    setEndHandler(kDataChannel);
    const int32_t start = std::max(1, job.recordCount - 1);
    if (!readToTheEnd(start) && start > 1) readToTheEnd(1);
  } else {
    openFile(kDataChannel, job.dataFile, 0, 10);
    if (seekAppend(kDataChannel) != 0) {
      Console& c = console();
      c.screen().text(kCannotReachEnd);
      c.screen().newLine();
      c.delayMs(kMessagePauseMs);
      c.delayMs(kMessagePauseMs);
      throw BackToMenu{};
    }
  }
  appendAfterLastRecord(kDataChannel);
}

}  // namespace

void runAppendJob(EntryJob& job) {
  Console& c = console();
  job.option = '7';
  c.clearScreen();
  showFreeMemory(job);
  openAtTheEnd(job);
  job.added = 0;
  // Coming from option 9 the prompts are set; only the screens are asked.
  if (job.promptsKnown) {
    askFieldsPerScreen(job);
  } else {
    setUpPrompts(job);
  }
  enterRecords(job);
  endEntry(job);
  if (job.fileKind != "R") throw BackToMenu{};
  if (askKey(kAskUpdateNow, "YN") == 'N') throw BackToMenu{};
  // A key index built earlier in this run is freed by a restart first; the
  // new run goes straight to the index question.
  if (job.indexBuilt) {
    askFieldsPerScreen(job);
    restartForNewIndex(job);
  }
  runUpdateJob(job);
}

}  // namespace korvinex::korvine4
