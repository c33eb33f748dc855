#include "select_sort/korvine1/key_pass.h"

#include <array>

#include "common/bad_record.h"
#include "common/console.h"
#include "common/dos.h"
#include "common/errors.h"
#include "common/job_parameters.h"
#include "common/record.h"
#include "common/record_file.h"
#include "select_sort/korvine1/hand_off.h"
#include "select_sort/korvine1/key_forms.h"
#include "select_sort/korvine1/review.h"
#include "select_sort/korvine1/show_line.h"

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
constexpr int kMessagePauseMs = 2000;

// Counters that run over both input files.
struct PassState {
  explicit PassState(SequenceCounter::Order order) : sequence(order) {}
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

void showMessage(PassState& state, const std::string& text) {
  Console& con = console();
  con.moveCursor(state.messageRow, 0);
  con.clearToLineEnd();
  con.printNormal(std::string_view(text).substr(0, kColumns - 1));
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

// The marker of the record: "*" excluded, "#" included, empty without a
// selection kind.
std::string selectionMarker(const Korvine1Job& job, SelectionLists& lists, PassState& state,
                            const Record& record) {
  const SelectionCriteria& criteria = job.selection;
  switch (criteria.kind) {
    case 'I': {
      if (state.review.stopped) return "#";
      ReviewOutcome outcome = reviewRecord(state.review, record, state.recordNumber, job);
      if (outcome == ReviewOutcome::Quit) quitFromReview(job);
      return outcome == ReviewOutcome::Exclude ? "*" : "#";
    }
    case 'F':
    case 'R':
      return isIncluded(criteria, passesTest(criteria, lists, record, state.recordNumber)) ? "#"
                                                                                           : "*";
    default:
      return std::string();
  }
}

void processRecord(const Korvine1Job& job, SelectionLists& lists, PassState& state,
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

void processFile(const Korvine1Job& job, SelectionLists& lists, PassState& state,
                 const std::string& name) {
  Console& con = console();
  openFile(kInputChannel, name, 0, 26);
  RecordLines records(kInputChannel);
  int32_t fileRecords = 0;
  Record record;
  std::string line;
  while (records.next(line)) {
    ++fileRecords;
    ++state.recordNumber;
    // The review draws its own screen; everywhere else the count shows.
    if (job.selection.kind != 'I' || state.review.stopped) {
      con.moveCursor(14, 35);
      // The count restarts with the second file: blank out the first one's.
      con.printNormal(fileRecords == 1 ? std::string("1         ") : std::to_string(fileRecords));
    }
    if (!splitRecordLine(line, job.fieldCount, record)) stopForBadRecords(job, state.recordNumber);
    processRecord(job, lists, state, record);
  }
  closeFile(kInputChannel);
}

}  // namespace

void stopForBadRecords(const Korvine1Job& job, int32_t recordNumber, BadRecord kind) {
  Console& con = console();
  if (kind == BadRecord::Unwritable) {
    showUnwritableRecord(recordNumber);
  } else {
    showMisalignedRecord(recordNumber);
  }
  showLine("");
  showLine(kWaitForMenu);
  con.delayMs(kMessagePauseMs);
  removeWorkFiles(job);
  closeAllFiles();
  chainTo("KORVINEX.EXE");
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
  createFile(kKeyChannel, onWorkDrive(job.params.workDrive, kKeyFile), 0, 26);
  if (job.selection.listKind == 'F') {
    for (const char* line : kLongListLines) showLine(line);
  }
  if (job.selection.kind != 'I') {
    con.moveCursor(12, 4);
    con.printNormal(kExtracting);
    con.drawBox(10, 0, 7, 79, 7);
    con.moveCursor(14, 15);
    con.printNormal(kRecordsProcessed);
  }
  PassState state(job.order);
  try {
    processFile(job, lists, state, job.params.inputFile);
    if (!job.params.mergeFile.empty()) processFile(job, lists, state, job.params.mergeFile);
    closeFile(kKeyChannel);
    appendSortLines(job.params, job.keyType);
  } catch (const RuntimeError&) {
    // A full disk or a vanished file: the error screen follows, and the
    // half-written key file must not be taken for a finished one.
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
