#include "data_entry/start_up.h"

#include <string>
#include <string_view>

#include "common/console.h"
#include "common/dos_paths.h"
#include "common/errors.h"
#include "common/job_files.h"
#include "common/job_parameters.h"
#include "common/program_main.h"
#include "common/prompt_file.h"
#include "common/record.h"
#include "common/record_file.h"
#include "common/work_files.h"
#include "data_entry/append.h"
#include "data_entry/entry.h"
#include "data_entry/naming.h"
#include "data_entry/questions.h"
#include "data_entry/restart_file.h"
#include "data_entry/update.h"

namespace korvinex::korvine4 {

namespace {

constexpr std::string_view kRecordLengthError1 =
    "THIS FILE HAS SOME RECORDS NOT THE SAME FIXED LENGTH";
constexpr std::string_view kRecordLengthError2 = "RE-CONVERT WITH OPTION 10 BEFORE USING OPTION 9";

// The screen of this program: solid frames, the Ctrl-C guard.
void prepareScreen() {
  Console& c = console();
  c.initVideo();
  c.initTimer();
  c.setBoxChars(std::string(6, static_cast<char>(219)));
  installBreakGuard();
}

// The seven items of the hand-off, which is deleted once read; without
// one, the job state the restart left.
void readJob(EntryJob& job) {
  claimHandOff();
  claimJobFile(kRestartFile);
  const int channel = takeChannel();
  if (!openIfPresent(channel, kHandOffFile, 0, 1)) {
    if (readRestartFile(job)) return;
    // Started neither by KORVINEX nor by itself.
    setLastErrorCode("OE");
    throw RuntimeError{"OE"};
  }
  JobParameters p;
  try {
    p = readDataEntryLine(channel);
  } catch (const EndOfFile&) {
    // A hand-off cut short: what it held is taken, the rest stays empty.
  }
  deleteFile(channel);
  // A restart file left by a run that ended on the way is no part of this job.
  removeFile(kRestartFile);
  job.option = p.option.empty() ? '\0' : p.option[0];
  job.fileKind = p.inputForm;
  job.dataFile = p.inputFile;
  job.recordLength = checkedRecordLength(p.longestRecord);
  job.recordCount = p.recordCount;
  job.fieldCount = p.fieldCount;
  job.fileLastFieldType = p.lastFieldType;
}

// The first record of the data file, as line 1 splits into the fields.
void readFirstRecord(EntryJob& job) {
  const int channel = takeChannel();
  openFile(channel, job.dataFile, 0, 1);
  setEndHandler(channel);
  std::string line;
  try {
    line = readLine(channel);
  } catch (const EndOfFile&) {
  }
  closeFile(channel);
  // The blanks that fill a fixed-length record are no part of its fields.
  if (job.fileKind == "R") line.resize(line.find_last_not_of(' ') + 1);
  splitRecordLine(line, job.fieldCount, job.firstRecord);
}

// Option 6: the file is made, its prompts set up, its records entered.
[[noreturn]] void runCreateJob(EntryJob& job) {
  console().clearScreen();
  showFreeMemory(job);
  const bool existed = !matchingFiles(job.dataFile).empty();
  createOutputFile(kDataChannel, job.dataFile, 0, 10);
  // A new name stands for an empty file from now on; an old file of the
  // name is replaced only once the first record is accepted, so that a job
  // given up before it keeps the old records.
  if (!existed) commitOutputFile(kDataChannel);
  job.added = 0;
  setUpPrompts(job);
  enterRecords(job);
  endEntry(job);
  throw BackToMenu{};
}

}  // namespace

std::vector<Abbreviation> readAbbreviations() {
  std::vector<Abbreviation> table;
  bool whole = true;
  const EditableFileRead read =
      readEditableFile(takeChannel(), kAbbreviationFile, [&](int channel) {
        std::string line;
        Record entry;
        // Blank lines after the last entry are no entries.
        RecordLines lines(channel);
        while (lines.next(line)) {
          if (!splitRecordLine(line, 2, entry)) whole = false;
          table.push_back({entry[0], entry[1]});
        }
      });
  // A line too long to read leaves the table unused, as one of another item
  // count does.
  if (read == EditableFileRead::Overlong || !whole) table.clear();
  return table;
}

int readPrinterNumber() {
  const int channel = takeChannel();
  if (!openIfPresent(channel, kPrinterNumberFile, 0, 1)) return 0;
  int number = 0;
  try {
    number = readIntegerItem(channel);
  } catch (const EndOfFile&) {
  } catch (...) {
    closeQuietly(channel);
    throw;
  }
  closeQuietly(channel);
  return number;
}

ProgramInfo korvine4Program(EntryJob& job) {
  ProgramInfo info;
  info.name = "KORVINE4";
  info.barAttribute = 0x17;
  info.errorStyle.sessionEndedTexts = true;
  // Not even a Ctrl-C pressed while KORVINEX was chaining this program
  // ends it: the break is marked and refused at the first question.
  info.refusesBreak = true;
  info.namesUsed = &job.namesUsed;
  info.backToMenu = [&job] { returnToKorvinex(job); };
  info.ownErrors = [&job](const std::string& code) { return answerRecordLengthError(job, code); };
  return info;
}

void runKorvine4(EntryJob& job) {
  job.historyAtStart = readPromptHistory();
  prepareScreen();
  job.printerNumber = readPrinterNumber();
  job.abbreviations = readAbbreviations();
  readJob(job);
  refreshErrorScreenNames(job);
  if (job.fieldCount < 1 || job.fieldCount > kMaxFields) throw BackToMenu{};
  const size_t n = static_cast<size_t>(job.fieldCount);
  job.firstRecord.assign(n, std::string());
  job.values.assign(n, std::string());
  job.ditto.assign(n, std::string());
  switch (job.option) {
    case '6':
      runCreateJob(job);
    case '7':
      readFirstRecord(job);
      runAppendJob(job);
    case '9':
      readFirstRecord(job);
      runUpdateJob(job);
    default:
      throw BackToMenu{};
  }
}

void returnToKorvinex(const EntryJob& job) {
  recordHistoryQuietly(job);
  restoreBreakHandling();
  backToKorvinex();
}

bool answerRecordLengthError(const EntryJob& job, const std::string& code) {
  if (code != "RE" && code != "ER" && code != "RU") return false;
  Console& c = console();
  PrintStatements& out = c.screen();
  closeQuietly(kDataChannel);
  out.newLine();
  out.text(kRecordLengthError1);
  out.newLine();
  out.text(kRecordLengthError2);
  out.newLine();
  c.delayMs(kMessagePauseMs);
  recordHistoryQuietly(job);
  return true;
}

}  // namespace korvinex::korvine4
