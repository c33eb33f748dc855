#include "korvinex/record_count.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "common/answers.h"
#include "common/console.h"
#include "common/dos_paths.h"
#include "common/errors.h"
#include "common/record.h"
#include "common/record_file.h"

namespace korvinex::main_program {

namespace {

constexpr std::array<std::string_view, 4> kQuickCheckNotice = {
    "QUICK-CHECK COUNT OF RECORDS AND RECORD LENGTHS FOLLOWS.",
    "THIS PROCESS IS FASTER WITH FIXED-LENGTH RECORDS FILES.",
    "COMPLETE CHECK IS MADE IF FILE IS VARIABLE LENGTH TYPE,",
    "HAS VERY FEW RECORDS, OR YOU ARE PROCESSING TWO FILES.",
};
constexpr std::string_view kCompleteCheck = "Complete record length check and count being made";
constexpr std::string_view kReportIndent = "              ";
constexpr std::string_view kNumberOfRecordsIn = "Number of records in ";
constexpr std::string_view kTotalRecords = "Total records in the two files is ";
constexpr std::string_view kRecordsIn = "Records in ";
constexpr std::string_view kVariable = "VARIABLE length";
constexpr std::string_view kFixed = "FIXED length";
constexpr std::string_view kLongestRecord = "Longest record (incl. CR & LF) is";
constexpr std::string_view kHitAnyKey = "HIT ANY KEY WHEN READY TO CONTINUE ===>";

constexpr std::string_view kNotFixed1 =
    "File does not have fixed length records.  First use Options 10 or 1";
constexpr std::string_view kNotFixed2 =
    "or 2 or 3 to OUTPUT FIXED LENGTH RECORDS  Please wait for menu.....";

constexpr int kTailBack = 10;  // the tail test starts 10 records before the estimate
constexpr int kQuickMinimumEstimate = 50;
constexpr int kQuickMinimumLength = 10;

// Lines of the first two lines of a file, by the record layer; false when
// the file ends before line 2.
bool firstTwoLengths(std::string_view name, int32_t& l1, int32_t& l2) {
  int channel = takeChannel();
  if (!openIfPresent(channel, name, 0, 1)) return false;
  bool both = false;
  try {
    l1 = static_cast<int32_t>(readLine(channel).size());
    l2 = static_cast<int32_t>(readLine(channel).size());
    both = true;
  } catch (const EndOfFile&) {
  }
  closeQuietly(channel);
  return both;
}

// Steps through the records from FIRST on the open channel, byte by byte: a
// record that was variable anywhere before shifts the grid, so a CR or LF
// falls inside the tested bytes. The verdict is "S" when one does, "R" when
// the records tested are whole, and stays empty when record FIRST lies
// beyond the end.
void testTailGrid(int channel, int64_t first, int32_t l1, QuickCheckResult& result) {
  try {
    for (int64_t k = first;; ++k) {
      seekRecord(channel, static_cast<int32_t>(k));
      for (int32_t i = 0; i < l1; ++i) {
        int byte = readByte(channel);
        ++result.bytesRead;
        if (byte == 13 || byte == 10) {
          result.verdict = "S";
          return;
        }
      }
      result.verdict = "R";
    }
  } catch (const EndOfFile&) {
  }
}

// Counts the records from FIRST to the end as lines of L1 characters; the
// count then equals the number of the last record. A line of another
// length makes the verdict "S".
void countTailRecords(int channel, int64_t first, int32_t l1, QuickCheckResult& result) {
  int64_t count = first;
  setEndHandler(channel);
  try {
    seekRecord(channel, static_cast<int32_t>(first));
    for (;;) {
      std::string line = readLine(channel);
      result.bytesRead += l1 + 2;
      if (static_cast<int32_t>(line.size()) == l1) {
        ++count;
      } else {
        result.verdict = "S";
      }
    }
  } catch (const EndOfFile&) {
  }
  result.count = static_cast<int32_t>(count - 1);
}

// The tail of the quick check: records E-10 onwards on the grid of L1 + 2
// bytes. Throws RuntimeError from the record layer; the caller turns any
// of them into the verdict "S".
void checkTail(std::string_view name, int64_t estimate, QuickCheckResult& result) {
  const int32_t l1 = result.firstLength;
  const int channel = takeChannel();
  if (!openIfPresent(channel, name, l1 + 2, 1)) {
    result.verdict = "S";
    return;
  }
  const int64_t first = estimate - kTailBack;
  testTailGrid(channel, first, l1, result);
  if (result.verdict == "R") countTailRecords(channel, first, l1, result);
  closeQuietly(channel);
}

// The lines of a file as the record layer's readLine delivers them (up to
// each LF, one CR before it dropped; the end at a Ctrl-Z or the physical
// end; a last line without a line end delivered), read in large blocks.
// onLine gets each line's length and whether it ended in CR LF.
template <typename OnLine>
void scanLines(std::string_view name, OnLine onLine) {
  std::string path = hostPath(name);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;                 // counts as empty
  std::vector<char> buffer(1 << 16);  // larger blocks read slower from the page cache
  int64_t length = 0;                 // bytes of the current line so far
  bool pendingCr = false;             // the last byte of the line so far is a CR
  bool ended = false;
  while (!ended) {
    ssize_t got;
    do {
      got = ::read(fd, buffer.data(), buffer.size());
    } while (got < 0 && errno == EINTR);  // a signal (a terminal resize) is no end
    if (got <= 0) break;                  // a read error counts as the end, as DOS does
    const char* p = buffer.data();
    const char* end = p + got;
    // The end of the data: a Ctrl-Z, looked for once per block.
    const char* ctrlZ = static_cast<const char*>(std::memchr(p, 26, end - p));
    if (ctrlZ != nullptr) {
      end = ctrlZ;
      ended = true;
    }
    while (p < end) {
      const char* stop = static_cast<const char*>(std::memchr(p, '\n', end - p));
      if (stop == nullptr) {
        length += end - p;
        pendingCr = end[-1] == '\r';
        break;
      }
      length += stop - p;
      bool crlf = stop > p ? stop[-1] == '\r' : pendingCr;
      int64_t text = length - (crlf ? 1 : 0);
      if (text > kMaxTextLength) {
        ::close(fd);
        throw RuntimeError{"OM"};
      }
      onLine(static_cast<int32_t>(text), crlf);
      length = 0;
      pendingCr = false;
      p = stop + 1;
    }
  }
  ::close(fd);
  if (length > 0) {  // a last line without its LF still counts, a CR before the end dropped
    const int64_t text = length - (pendingCr ? 1 : 0);
    if (text > kMaxTextLength) throw RuntimeError{"OM"};
    onLine(static_cast<int32_t>(text), true);
  }
}

void writeNumberLine(std::string_view before, double value) {
  PrintStatements& out = console().screen();
  out.text(before);
  out.number(value, AfterNumber::LastItem);
  out.newLine();
}

void showReport(const Session& session, int32_t inputCount, int32_t mergeCount) {
  const JobParameters& job = session.job;
  Console& c = console();
  PrintStatements& out = c.screen();
  bool merge = !job.mergeFile.empty();
  c.moveCursor(14, 0);
  std::string indent(kReportIndent);
  writeNumberLine(indent + std::string(kNumberOfRecordsIn) + job.inputFile + " is ", inputCount);
  if (merge) {
    writeNumberLine(indent + std::string(kNumberOfRecordsIn) + job.mergeFile + " is ", mergeCount);
    writeNumberLine(indent + std::string(kTotalRecords), job.recordCount);
  }
  auto formLine = [&](const std::string& name, const std::string& form) {
    out.text(indent + std::string(kRecordsIn) + name + " are " +
             std::string(form == "R" ? kFixed : kVariable));
    out.newLine();
  };
  formLine(job.inputFile, job.inputForm);
  if (merge) formLine(job.mergeFile, job.mergeForm);
  writeNumberLine(indent + std::string(kLongestRecord), job.longestRecord + 2.0);
  c.drawBox(12, 1, 9, 79, 1);
  c.promptBarEsc();
  c.printAttr(kHitAnyKey, c.barAttribute());
  if (readAnyKeyIsEsc()) throw BackToMenu{};
  c.clearScreen();
}

}  // namespace

QuickCheckResult quickCheck(std::string_view fileName) {
  QuickCheckResult result;
  int32_t l1 = 0;
  int32_t l2 = 0;
  try {
    if (!firstTwoLengths(fileName, l1, l2) || l1 != l2) {
      result.verdict = "S";
      result.firstLength = l1;
      return result;
    }
    result.firstLength = l1;
    // 64 bits: the size in KB times 1000 overflows 32 bits beyond 2 GB.
    int64_t estimate = fileSizeKb(fileName) * 1000 / (static_cast<int64_t>(l1) + 7);
    if (estimate < kQuickMinimumEstimate || l1 < kQuickMinimumLength || l2 < kQuickMinimumLength) {
      return result;  // no verdict: the complete check counts
    }
    if (l1 + 2 > kMaxRecordLength || estimate - kTailBack > INT32_MAX) {
      result.verdict = "S";
      return result;
    }
    checkTail(fileName, estimate, result);
  } catch (const RuntimeError&) {
    // The quick check's own handler: any error only says "variable".
    result.verdict = "S";
    result.count = 0;
  }
  return result;
}

FileCount completeCheck(std::string_view fileName) {
  FileCount result;
  int64_t count = 0;
  int32_t first = -1;
  bool variable = false;
  BlankLineHold blankLines;
  scanLines(fileName, [&](int32_t length, bool crlf) {
    const int64_t records = blankLines.next(length == 0);
    if (records == 0) return;  // a blank line is a record only when one follows it
    count += records;
    if (first < 0) first = records > 1 ? 0 : length;
    // Blank records before this line are shorter than it.
    if (records > 1) variable = true;
    // Fixed means every record lies on the grid of first length + 2 bytes;
    // lines ended by a bare LF have the right text but not the right bytes.
    if (length != first || !crlf) variable = true;
    result.longest = std::max(result.longest, length);
  });
  result.count = static_cast<int32_t>(std::min<int64_t>(count, INT32_MAX));
  result.form = (variable || count < 2) ? "S" : "R";
  return result;
}

void countRecords(Session& session) {
  JobParameters& job = session.job;
  Console& c = console();
  c.clearScreen();
  bool complete = job.option == "10" || !job.mergeFile.empty();
  int32_t inputCount = 0;
  int32_t mergeCount = 0;
  if (job.option != "10") {
    for (int i = 0; i < static_cast<int>(kQuickCheckNotice.size()); ++i) {
      c.moveCursor(4 + i, 14);
      c.printNormal(kQuickCheckNotice[i]);
    }
    c.drawBox(2, 1, 9, 79, 1);
    c.delayMs(kMessagePauseMs);
  }
  if (!complete) {
    QuickCheckResult quick = quickCheck(job.inputFile);
    job.inputForm = quick.verdict;
    if (quick.verdict == "S" && job.option == "9") return;  // refused by the caller
    // Option 9 rewrites records in place: a quick "R" is not proof enough
    // (errors that cancel out before the tail can fool it), so it counts.
    if (quick.verdict == "R" && job.option != "9") {
      job.longestRecord = quick.firstLength;
      job.recordCount = quick.count;
      inputCount = quick.count;
    } else {
      complete = true;
    }
  }
  if (complete) {
    c.moveCursor(8, 14);
    c.printNormal(kCompleteCheck);
    FileCount input = completeCheck(job.inputFile);
    inputCount = input.count;
    job.inputForm = input.form;
    int64_t total = input.count;
    int32_t longest = input.longest;
    if (!job.mergeFile.empty()) {
      FileCount merge = completeCheck(job.mergeFile);
      mergeCount = merge.count;
      job.mergeForm = merge.form;
      total += merge.count;
      longest = std::max(longest, merge.longest);
    }
    job.recordCount = static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
    job.longestRecord = longest;
  }
  showReport(session, inputCount, mergeCount);
}

void requireFixedLength(const Session& session) {
  if (session.job.inputForm == "R") return;
  Console& c = console();
  c.moveCursor(16, 0);
  c.printNormal(kNotFixed1);
  c.moveCursor(17, 0);
  c.printNormal(kNotFixed2);
  c.delayMs(6000);
  throw BackToMenu{};
}

}  // namespace korvinex::main_program
