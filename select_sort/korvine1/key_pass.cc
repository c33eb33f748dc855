#include "select_sort/korvine1/key_pass.h"

#include <array>
#include <charconv>
#include <utility>
#include <vector>

#include "common/bad_record.h"
#include "common/charset.h"
#include "common/console.h"
#include "common/errors.h"
#include "common/free_memory.h"
#include "common/job_parameters.h"
#include "common/program_main.h"
#include "common/programs.h"
#include "common/record.h"
#include "common/record_file.h"
#include "select_sort/korvine1/hand_off.h"
#include "select_sort/korvine1/key_forms.h"
#include "select_sort/korvine1/record_blocks.h"
#include "select_sort/korvine1/review.h"
#include "select_sort/shared/work_slices.h"

namespace korvinex::korvine1 {

namespace {

constexpr std::array kLongListLines = {
    "If you entered many values and there are many input records",
    "the comparison process may be time consuming. Also, because",
    "of large buffers, there may be 'SEEMING inactivity' between",
    "disk reads.  Please be patient....",
};
constexpr const char* kExtracting =
    "Now extracting sort and/or comparison fields or checking record numbers";
constexpr const char* kRecordsProcessed = "Records processed = ";
constexpr const char* kInvalidDate = "INVALID DATE FORMAT IN INPUT RECORD ";
constexpr const char* kWaitForMenu = "Please wait for main menu to re-appear";

// Messages of the pass go below the progress frame, one row each, the last
// row reused once the screen is full, so the frame and its count stay put.
constexpr int kFirstMessageRow = 18;
// The bytes of input lines in one worker's block.
constexpr size_t kBlockBytes = 256 * 1024;

KeyPassReading reading = KeyPassReading::InBlocks;

// Counters that run over both input files.
struct KeyPassState {
  explicit KeyPassState(SequenceCounter::Order order) : sequence(order) {}
  SequenceCounter sequence;
  TieCode tie;
  int32_t recordNumber = 0;
  int32_t keyCount = 0;
  ReviewState review;
  int messageRow = kFirstMessageRow;
  bool dateMessages = false;  // some date was too short to convert
};

// The sequence number as 4 digits (it is always 1000..9999 in a sort).
void appendSequence(std::string& key, int sequence) {
  char digits[4];
  for (int i = 3; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + sequence % 10);
    sequence /= 10;
  }
  key.append(digits, 4);
}

void showMessage(KeyPassState& state, const std::string& text) {
  Console& con = console();
  con.moveCursor(state.messageRow, 0);
  con.clearToLineEnd();
  con.printNormal(leadingCharacters(text, kColumns - 1));
  if (state.messageRow < kRows - 1) ++state.messageRow;
}

// Closes the input and removes the key file and the hand-off file: the job
// is over and nothing may read them.
void removeWorkFiles(const Korvine1Job& job) {
  if (channelOpen(kInputChannel)) closeFile(kInputChannel);
  if (channelOpen(kKeyChannel)) deleteFile(kKeyChannel);
  // A close that failed on a full disk has let the channel go already.
  removeFile(onWorkDrive(job.params.workDrive, kKeyFile));
  removeFile(kHandOffFile);
}

// Q at the review: the job ends with nothing left behind, and the next start
// of KORVINEX greets the user again rather than finding a half-done job.
[[noreturn]] void quitFromReview(const Korvine1Job& job) {
  removeWorkFiles(job);
  removeFile(kReturnMarkerFile);
  closeAllFiles();
  throw ProgramEnd{0};
}

// The marker of a field or record-position test: "*" excluded, "#"
// included, empty without a selection kind.
std::string testMarker(const Korvine1Job& job, SelectionLists& lists, const Record& record,
                       int32_t recordNumber) {
  const SelectionCriteria& criteria = job.selection;
  if (criteria.kind != 'F' && criteria.kind != 'R') return std::string();
  return isIncluded(criteria, passesTest(criteria, lists, record, recordNumber)) ? "#" : "*";
}

// The marker of the record, the interactive review's or the test's.
std::string selectionMarker(const Korvine1Job& job, SelectionLists& lists, KeyPassState& state,
                            const Record& record) {
  if (job.selection.kind != 'I') return testMarker(job, lists, record, state.recordNumber);
  if (state.review.stopped) return "#";
  ReviewOutcome outcome = reviewRecord(state.review, record, state.recordNumber, job);
  if (outcome == ReviewOutcome::Quit) quitFromReview(job);
  return outcome == ReviewOutcome::Exclude ? "*" : "#";
}

// The count of the file's records at the progress frame. The count
// restarts with the second file: its first blanks out the first file's.
void showRecordsProcessed(int32_t fileRecords) {
  Console& con = console();
  con.moveCursor(14, 35);
  con.printNormal(fileRecords == 1 ? std::string("1         ") : std::to_string(fileRecords));
}

// --- A plain file in blocks ---------------------------------------------------
//
// Without the review, the memory monitor and the record-number list, a
// record's key line depends on the record and its number alone. The workers
// then make the key lines of a block of records each; the blocks' messages,
// key lines, count and stop are applied in record order, so that the key
// file and the screen are exactly those of the pass record by record.

bool keysInBlocks(const Korvine1Job& job) {
  const SelectionCriteria& s = job.selection;
  return reading == KeyPassReading::InBlocks && s.kind != 'I' && !job.memoryMonitor &&
         !(s.comparator == "LS" && s.listKind == 'R');
}

// The key line writeItems (option 2: writeLine) writes for a key.
void appendKeyLine(std::string& out, const Korvine1Job& job, int32_t keyCount,
                   std::string_view key) {
  if (job.option != '2') {
    char digits[16];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, keyCount).ptr);
    out += ",\"";
    out += key;
    out += '"';
  } else {
    out += key;
  }
  out += "\r\n";
}

// Where a block ends the pass: at a line too long to read ("OM"), at a
// misaligned record, or at one key more than the record count.
enum class BlockStop { None, LineTooLong, Misaligned, TooManyKeys };

struct KeyBlock {
  KeyBlock(std::string_view input, int32_t first, const KeyPassState& state)
      : lines(input), firstRecord(first), sequence(state.sequence), tie(state.tie) {}
  std::string_view lines;
  int32_t lineCount = 0;
  int32_t firstRecord;       // over both files
  SequenceCounter sequence;  // as they stand before the first record
  TieCode tie;
  std::string keyLines;
  std::vector<std::pair<int32_t, int>> shortDates;  // record number, fields
  int32_t done = 0;                                 // records whose key lines are made
  BlockStop stop = BlockStop::None;
};

void makeKeyLines(const Korvine1Job& job, SelectionLists& lists, KeyBlock& block) {
  block.keyLines.reserve(block.lines.size() / 2);
  Record record;
  forEachLine(block.lines, [&](std::string_view line) {
    const int32_t recordNumber = block.firstRecord + block.done;
    if (line.size() > static_cast<size_t>(kMaxTextLength)) {
      block.stop = BlockStop::LineTooLong;
      return false;
    }
    if (!splitRecordLine(line, job.fieldCount, record)) {
      block.stop = BlockStop::Misaligned;
      return false;
    }
    trimLastField(record.back());
    const int sequence = block.sequence.next();
    const int tieCode = block.tie.next();
    const std::string marker = testMarker(job, lists, record, recordNumber);
    const int shortDates = job.option != '2' ? applyKeyForms(job, record) : 0;
    if (shortDates > 0) block.shortDates.emplace_back(recordNumber, shortDates);
    const std::string key = keyTextOf(job, record, sequence, tieCode, marker);
    if (recordNumber > job.recordCount) {
      block.stop = BlockStop::TooManyKeys;
      return false;
    }
    appendKeyLine(block.keyLines, job, recordNumber, key);
    ++block.done;
    return true;
  });
}

// The "records processed" count of one file, shown as the blocks are
// applied: once at the first record, then as far as the records go.
class FileRecordCount {
 public:
  explicit FileRecordCount(int32_t recordsBefore) : before_(recordsBefore) {}
  void showUpTo(int32_t recordNumber) {
    const int32_t fileRecords = recordNumber - before_;
    if (fileRecords == shown_) return;
    if (shown_ == 0) showRecordsProcessed(1);
    if (fileRecords > 1) showRecordsProcessed(fileRecords);
    shown_ = fileRecords;
  }

 private:
  int32_t before_;  // records of the files before this one
  int32_t shown_ = 0;
};

// The next round of blocks, one per worker, each numbered to start where the
// one before it ends; false at the end of the file.
bool readRound(RecordBlocks& input, const KeyPassState& state, std::vector<KeyBlock>& round) {
  round.clear();
  for (size_t k = 0; k < workerCount(); ++k) {
    const std::string_view lines = input.next(kBlockBytes);
    if (lines.empty()) break;
    round.emplace_back(lines, 0, state);
  }
  if (round.empty()) return false;
  runInSlices(round.size(), 1, [&](size_t, size_t begin, size_t end) {
    for (size_t k = begin; k < end; ++k)
      round[k].lineCount = static_cast<int32_t>(lineCount(round[k].lines));
  });
  int32_t next = state.recordNumber + 1;
  SequenceCounter sequence = state.sequence;
  TieCode tie = state.tie;
  for (KeyBlock& block : round) {
    block.firstRecord = next;
    block.sequence = sequence;
    block.tie = tie;
    sequence.skip(block.lineCount);
    tie.skip(block.lineCount);
    next += block.lineCount;
  }
  return true;
}

// A block's outcome applied in record order: its date messages, its key
// lines, the counts, and the stop it met.
void applyBlock(const Korvine1Job& job, KeyPassState& state, const KeyBlock& block,
                FileRecordCount& count) {
  for (const auto& [recordNumber, dates] : block.shortDates) {
    count.showUpTo(recordNumber);
    for (int k = 0; k < dates; ++k) showMessage(state, kInvalidDate + std::to_string(recordNumber));
    state.dateMessages = true;
  }
  writeRaw(kKeyChannel, block.keyLines);
  state.recordNumber += block.done;
  state.keyCount += block.done;
  state.sequence = block.sequence;
  state.tie = block.tie;
  const int32_t stopAt = block.firstRecord + block.done;
  switch (block.stop) {
    case BlockStop::None:
      count.showUpTo(state.recordNumber);
      break;
    case BlockStop::LineTooLong:
      count.showUpTo(state.recordNumber);
      throw RuntimeError{"OM"};
    case BlockStop::Misaligned:
      count.showUpTo(stopAt);
      stopForBadRecords(job, stopAt);
    case BlockStop::TooManyKeys:
      count.showUpTo(stopAt);
      stopForBadRecords(job, 0);
  }
}

// False (nothing read) when the file is not plain or cannot be mapped.
bool processInBlocks(const Korvine1Job& job, SelectionLists& lists, KeyPassState& state,
                     const std::string& name) {
  RecordBlocks input;
  if (!input.open(name)) return false;
  FileRecordCount count(state.recordNumber);
  std::vector<KeyBlock> round;
  while (readRound(input, state, round)) {
    runInSlices(round.size(), 1, [&](size_t, size_t begin, size_t end) {
      for (size_t k = begin; k < end; ++k) makeKeyLines(job, lists, round[k]);
    });
    for (const KeyBlock& block : round) applyBlock(job, state, block, count);
    input.releaseRead();
  }
  return true;
}

// --- Record by record ---------------------------------------------------------

void processRecord(const Korvine1Job& job, SelectionLists& lists, KeyPassState& state,
                   Record& record) {
  trimLastField(record.back());
  const int sequence = state.sequence.next();
  const int tieCode = state.tie.next();
  std::string marker = selectionMarker(job, lists, state, record);
  if (job.option != '2') {
    for (int bad = applyKeyForms(job, record); bad > 0; --bad) {
      showMessage(state, kInvalidDate + std::to_string(state.recordNumber));
      state.dateMessages = true;
    }
  }
  std::string key = keyTextOf(job, record, sequence, tieCode, marker);
  if (++state.keyCount > job.recordCount) stopForBadRecords(job, 0);
  if (job.memoryMonitor) showMessage(state, std::to_string(largestFreeBlock()) + "  " + key);
  if (job.option == '2') {
    writeLine(kKeyChannel, key);
  } else {
    writeItems(kKeyChannel, {Item(state.keyCount), Item(std::move(key))});
  }
}

void processFile(const Korvine1Job& job, SelectionLists& lists, KeyPassState& state,
                 const std::string& name) {
  openFile(kInputChannel, name, 0, 26);
  if (keysInBlocks(job) && processInBlocks(job, lists, state, name)) {
    closeFile(kInputChannel);
    return;
  }
  RecordLines records(kInputChannel);
  int32_t fileRecords = 0;
  Record record;
  std::string line;
  while (records.next(line)) {
    ++fileRecords;
    ++state.recordNumber;
    // The review draws its own screen; everywhere else the count shows.
    if (job.selection.kind != 'I' || state.review.stopped) showRecordsProcessed(fileRecords);
    if (!splitRecordLine(line, job.fieldCount, record)) stopForBadRecords(job, state.recordNumber);
    processRecord(job, lists, state, record);
  }
  closeFile(kInputChannel);
}

}  // namespace

void setKeyPassReading(KeyPassReading how) { reading = how; }

void stopForBadRecords(const Korvine1Job& job, int32_t recordNumber, BadRecord kind) {
  Console& con = console();
  if (kind == BadRecord::Unwritable) {
    showUnwritableRecord(recordNumber);
  } else {
    showMisalignedRecord(recordNumber);
  }
  console().screen().textLine("");
  console().screen().textLine(kWaitForMenu);
  con.delayMs(kMessagePauseMs);
  removeWorkFiles(job);
  backToKorvinex();
}

int applyKeyForms(const Korvine1Job& job, Record& record) {
  auto fieldText = [&record](int k) -> std::string* {
    return k >= 1 && k <= static_cast<int>(record.size()) ? &record[k - 1] : nullptr;
  };
  for (const SortField& f : job.sortFields) {
    if (std::string* text = fieldText(f.field); text && f.form == KeyForm::LastName) {
      *text = lastNamePart(*text);
    }
  }
  for (const SortField& f : job.sortFields) {
    if (std::string* text = fieldText(f.field); text && f.form == KeyForm::Zip) {
      *text = zipPart(*text);
    }
  }
  int shortDates = 0;
  std::string date;
  for (const SortField& f : job.sortFields) {
    std::string* text = fieldText(f.field);
    if (!text || (f.form != KeyForm::MonthFirstDate && f.form != KeyForm::DayFirstDate)) continue;
    if (datePart(*text, job.dayFirstDates, date)) {
      *text = date;
    } else {
      ++shortDates;
    }
  }
  return shortDates;
}

std::string keyTextOf(const Korvine1Job& job, const Record& record, int sequence, int tieCode,
                      const std::string& marker) {
  if (job.option == '2') return !marker.empty() && marker.back() == '*' ? "*" : "#";
  std::string key;
  const int major = job.sortFields.empty() ? 0 : job.sortFields.front().field;
  if (job.keyType == "N") {
    key = numericKeyText(fieldText(record, major), tieCode);
  } else {
    for (const SortField& f : job.sortFields)
      appendFitted(key, fieldText(record, f.field), f.width, kSelectionFill);
    appendSequence(key, sequence);
  }
  key.append(marker);
  return key;
}

void runKeyPass(const Korvine1Job& job, SelectionLists& lists) {
  Console& con = console();
  con.clearScreen();
  KeyPassState state(job.order);
  try {
    // The work drive's folder was there at the work-drive question; one that
    // has gone since is named on the error screen, as at that question.
    requireWorkDrive(job.params.workDrive);
    createFile(kKeyChannel, onWorkDrive(job.params.workDrive, kKeyFile), 0, 26);
    if (job.selection.listKind == 'F') {
      for (const char* line : kLongListLines) console().screen().textLine(line);
    }
    if (job.selection.kind != 'I') {
      con.moveCursor(12, 4);
      con.printNormal(kExtracting);
      con.drawBox(10, 0, 7, 79, 7);
      con.moveCursor(14, 15);
      con.printNormal(kRecordsProcessed);
    }
    processFile(job, lists, state, job.params.inputFile);
    if (!job.params.mergeFile.empty()) processFile(job, lists, state, job.params.mergeFile);
    closeFile(kKeyChannel);
    appendSortLines(job.params, job.keyType);
  } catch (const RuntimeError&) {
    // A full disk, a vanished file or work drive: the error screen follows,
    // and the half-written key file must not be taken for a finished one,
    // nor the hand-off for a job still to do.
    removeWorkFiles(job);
    throw;
  }
  // The pass goes on past a short date, but its message must stay long
  // enough to be read before the screen is cleared; once for the pass, so
  // that many such records do not hold the job up.
  if (state.dateMessages) con.delayMs(kMessagePauseMs);
  con.clearScreen();
  closeAllFiles();
  chainTo(job.option == '2' ? "KORVINE3.EXE" : "KORVINE2.EXE");
}

}  // namespace korvinex::korvine1
