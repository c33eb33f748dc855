#include "data_entry/update.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/answers.h"
#include "common/console.h"
#include "common/errors.h"
#include "common/record.h"
#include "common/record_file.h"
#include "data_entry/append.h"
#include "data_entry/entry.h"
#include "data_entry/key_index.h"
#include "data_entry/naming.h"
#include "data_entry/questions.h"
#include "data_entry/restart_file.h"

namespace korvinex::korvine4 {

namespace {

// The access menus.
constexpr std::string_view kAskAccess =
    "ACCESS BY RECORD#, BY KEY OR STOP (R/K/S) --------------===>";
constexpr std::string_view kAskRecordAccess =
    "R=RECORD#    F=FORWARD  B=BACK    S=STOP UPDATE ---------==>";
constexpr std::string_view kAskRecordNumber =
    "Enter record number to access --------------------------===>";
constexpr std::string_view kNoSuchRecord = "NO SUCH RECORD";
constexpr std::string_view kEndReached = "BEGINING OR END OF FILE REACHED";

// Reading and accepting a record.
constexpr std::string_view kWrongLength =
    "++++ RECORD IS WRONG LENGTH...RE-CONVERT WITH OPTION 10 ++++";
constexpr std::string_view kAskContinueSearch =
    "TO CONTINUE SAME SEARCH ENTER 'C' OR HIT <RETURN> ------===>";

// The stop dialogue and the end of the job.
constexpr std::string_view kAskRedefine =
    "DEFINE OR RE-DEFINE THE KEY FIELD? (Y/N) ---------------===>";
constexpr std::string_view kAskSureStop =
    "ARE YOU SURE YOU WISH TO STOP UPDATE?  (Y/N) -----------===>";
constexpr std::string_view kAskAddNow =
    "ADD NEW RECORDS TO THIS FILE NOW? (Y/N) ----------------===>";

// The line without its trailing blanks, the fill of a fixed-length record.
std::string_view trimmed(std::string_view line) {
  size_t end = line.size();
  while (end > 0 && line[end - 1] == ' ') --end;
  return line.substr(0, end);
}

// The fields before the last, taken from the left one by one. P is the
// separator before the next field; blanks at the end of the line count only
// for a quote that is never closed, which runs to the end of the data.
class LeftFields {
 public:
  explicit LeftFields(std::string_view line) : line_(line) {}
  std::string_view next() {
    const size_t size = line_.size();
    const size_t start = first_ ? 0 : p_ + 1;
    first_ = false;
    if (start >= size) {
      p_ = size;
      return {};
    }
    if (line_[start] == '"') {
      const size_t close = line_.find('"', start + 1);
      if (close == std::string_view::npos) {
        p_ = size;
        return trimmed(line_).substr(std::min(start + 1, trimmed(line_).size()));
      }
      p_ = close + 1;
      return line_.substr(start + 1, close - start - 1);
    }
    const size_t comma = line_.find(',', start);
    if (comma == std::string_view::npos) {
      p_ = size;
      return {};
    }
    p_ = comma;
    return line_.substr(start, comma - start);
  }

 private:
  std::string_view line_;
  size_t p_ = 0;
  bool first_ = true;
};

// The last of N fields, from the right end of the trimmed line, whatever
// came before.
std::string_view lastField(std::string_view line, size_t n) {
  const size_t size = line.size();
  if (size > 0 && line[size - 1] == '"') {
    if (size >= 2 && line[size - 2] == '"') return {};
    const size_t open = size >= 2 ? line.rfind('"', size - 2) : std::string_view::npos;
    return open == std::string_view::npos ? line.substr(0, size - 1)
                                          : line.substr(open + 1, size - open - 2);
  }
  if (n == 1) return line;
  if (size > 0 && line[size - 1] == ',') return {};
  const size_t comma = line.rfind(',');
  return comma == std::string_view::npos ? line : line.substr(comma + 1);
}

// What the stop dialogue decided.
enum class StopAnswer { Stop, Redefine, Access };

// What the update job holds: the key index, the search, and the answer to
// the last index question (Y, N, or 0 once the stop dialogue forgot it).
struct Update {
  EntryJob& job;
  KeyIndex index;
  SearchState search;
  char indexAnswer = 0;
};

// The index question, remembering its answer.
void askIndexQuestion(Update& u) {
  u.search = SearchState{};
  askForIndex(u.job, u.index);
  u.indexAnswer = u.index.field != 0 ? 'Y' : 'N';
}

// The data of record K, read with its CR LF. A record whose data holds a
// line end, that lacks its CR LF or that the file ends inside is the wrong
// length: the job ends there, nothing written.
std::string readFixedRecord(const EntryJob& job, int32_t k) {
  const int32_t length = job.recordLength + 2;
  std::string bytes;
  bytes.reserve(static_cast<size_t>(length));
  bool whole = true;
  seekRecord(kDataChannel, k);
  try {
    for (int32_t i = 0; i < length; ++i) bytes += static_cast<char>(readByte(kDataChannel));
  } catch (const EndOfFile&) {
    whole = false;
  }
  const std::string_view data = std::string_view(bytes).substr(0, static_cast<size_t>(length - 2));
  if (!whole || data.find_first_of("\r\n") != std::string_view::npos ||
      bytes.compare(static_cast<size_t>(length - 2), 2, "\r\n") != 0) {
    closeQuietly(kDataChannel);
    Console& c = console();
    c.screen().newLine();
    c.screen().text(kWrongLength);
    c.screen().newLine();
    c.delayMs(kMessagePauseMs);
    throw BackToMenu{};
  }
  bytes.resize(static_cast<size_t>(length - 2));
  return bytes;
}

// Text after the closing quote of a quoted item, which the item rules drop:
// written back, the record would lose it.
bool textAfterClosingQuote(std::string_view line) {
  for (size_t pos = 0; pos < line.size(); ++pos) {
    if (line[pos] == '"') {
      const size_t close = line.find('"', pos + 1);
      if (close == std::string_view::npos) return false;
      pos = close + 1;
      if (pos < line.size() && line[pos] != ',') return true;
    } else {
      pos = line.find(',', pos);
      if (pos == std::string_view::npos) return false;
    }
  }
  return false;
}

// Whether the trimmed line of a record can be written back without losing
// or shifting a field: it reads as exactly its n values by the item rules,
// the update's split gives the same values, and no text follows a closing
// quote. An all-blank record loses nothing.
bool splitsIntoItsFields(std::string_view line, const EntryJob& job) {
  if (line.empty()) return true;
  Record items;
  return splitRecordLine(line, job.fieldCount, items) && items == job.values &&
         !textAfterClosingQuote(line);
}

// Record K on the review screen, written back when it was changed.
void showRecord(Update& u, int32_t k, bool byKey) {
  EntryJob& job = u.job;
  std::string line = readFixedRecord(job, k);
  line.resize(trimmed(line).size());
  const size_t n = static_cast<size_t>(job.fieldCount);
  std::vector<std::string_view> fields(n);
  splitRecordFields(line, fields);
  job.values.assign(fields.begin(), fields.end());
  job.misaligned = !splitsIntoItsFields(line, job);
  job.currentRecord = k;
  job.changed = false;
  job.groupStart = 1;
  if (!byKey) u.search.comparator.clear();
  job.searchHeader = searchHeader(u.index, u.search);
  if (std::optional<std::string> rebuilt = reviewRecord(job)) {
    seekRecord(kDataChannel, k);
    writeLineThrough(kDataChannel, *rebuilt);
  }
  job.changed = false;
}

// Mode R: by number, forward or back. False for S.
bool accessByNumber(Update& u) {
  EntryJob& job = u.job;
  Console& c = console();
  const char choice = askKeyOnBar(kAskRecordAccess, "RFBS");
  if (choice == 'S') return false;
  if (choice == 'R') {
    for (;;) {
      const int32_t k = wholeNumber(askLine(kAskRecordNumber));
      if (k < 1) {
        c.beep();
        continue;
      }
      if (k > job.recordCount) {
        showOnBarRow(kNoSuchRecord);
        c.beep();
        c.delayMs(kMessagePauseMs);
        continue;
      }
      showRecord(u, k, false);
      return true;
    }
  }
  const int64_t k = static_cast<int64_t>(job.currentRecord) + (choice == 'F' ? 1 : -1);
  if (k < 1 || k > job.recordCount) {
    showOnBarRow(kEndReached);
    c.delayMs(kMessagePauseMs);
    return true;
  }
  showRecord(u, static_cast<int32_t>(k), false);
  return true;
}

// Mode K: a new search, each hit shown until the user stops continuing it.
void accessByKey(Update& u) {
  askSearch(u.job, u.index, u.search);
  for (;;) {
    const int32_t hit = searchIndex(u.index, u.search);
    if (hit == 0) return;
    showRecord(u, hit, true);
    Console& c = console();
    c.promptBarEsc();
    printInBar(kAskContinueSearch);
    const int key = c.readChoiceKey();
    if (key == kKeyEscape) throw BackToMenu{};
    if (key != 'C' && key != 'c') return;
  }
}

StopAnswer askRedefine() {
  return askKey(kAskRedefine, "YN") == 'Y' ? StopAnswer::Redefine : StopAnswer::Access;
}

StopAnswer stopDialogue(Update& u) {
  if (u.indexAnswer != 'N' && askRedefine() == StopAnswer::Redefine) return StopAnswer::Redefine;
  if (askKey(kAskSureStop, "YN") == 'Y') return StopAnswer::Stop;
  u.indexAnswer = 0;
  if (askRedefine() == StopAnswer::Redefine) return StopAnswer::Redefine;
  console().clearScreen();
  return StopAnswer::Access;
}

}  // namespace

void openFixedLength(const EntryJob& job) {
  openFile(kDataChannel, job.dataFile, job.recordLength + 2, 1);
  setEndHandler(kDataChannel);
}

void splitRecordFields(std::string_view line, std::span<std::string_view> values) {
  const size_t n = values.size();
  if (n == 0) return;
  LeftFields left(line);
  for (size_t k = 0; k + 1 < n; ++k) values[k] = left.next();
  values[n - 1] = lastField(trimmed(line), n);
}

std::string_view recordField(std::string_view line, size_t n, size_t k) {
  if (k + 1 == n) return lastField(trimmed(line), n);
  LeftFields left(line);
  for (size_t i = 0; i < k; ++i) left.next();
  return left.next();
}

void runUpdateJob(EntryJob& job) {
  Console& c = console();
  job.option = '9';
  c.clearScreen();
  showFreeMemory(job);
  openFixedLength(job);
  if (job.restarted) {
    job.restarted = false;
  } else if (job.promptsKnown) {
    askFieldsPerScreen(job);
  } else {
    setUpPrompts(job);
  }
  job.currentRecord = 0;
  Update u{job};
  askIndexQuestion(u);
  for (;;) {
    bool stop = false;
    if (u.index.field != 0) {
      switch (askKeyOnClearedRow(kAskAccess, "RKS")) {
        case 'K':
          accessByKey(u);
          break;
        case 'R':
          stop = !accessByNumber(u);
          break;
        default:
          stop = true;
      }
    } else {
      stop = !accessByNumber(u);
    }
    if (!stop) continue;
    switch (stopDialogue(u)) {
      case StopAnswer::Access:
        continue;
      case StopAnswer::Redefine:
        if (job.indexBuilt) restartForNewIndex(job);
        askIndexQuestion(u);
        continue;
      case StopAnswer::Stop:
        break;
    }
    break;
  }
  endEntry(job);
  if (askKey(kAskAddNow, "YN") == 'N') throw BackToMenu{};
  u.index = KeyIndex{};  // the index goes with the switch to adding records
  runAppendJob(job);
}

}  // namespace korvinex::korvine4
