#include "select_sort/korvine2/sort_pass.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "common/dos_paths.h"
#include "common/errors.h"
#include "common/free_memory.h"
#include "common/job_parameters.h"
#include "common/number_text.h"
#include "common/programs.h"
#include "common/record_file.h"
#include "common/terminal.h"
#include "common/work_files.h"
#include "select_sort/korvine2/counted_sort.h"
#include "select_sort/korvine2/fast_sort.h"
#include "select_sort/shared/key_lines.h"
#include "select_sort/shared/work_slices.h"

namespace korvinex::korvine2 {
namespace {

// --- Files and channels ------------------------------------------------------

constexpr int kHandOffChannel = 19;
constexpr int kKeyChannel = 10;
constexpr int kPassStateChannel = 20;
constexpr int kRunChannel = 1;
constexpr int kKeyBufferUnits = 5;
constexpr int kRunBufferUnits = 5;

constexpr int32_t kPcChunk = 2000;
constexpr int32_t kPcRecordLimit = 40000;  // 20 runs of 2000
constexpr int32_t kLargeChunk = 1000000;
constexpr int64_t kLowMemory = 9000;
// The free-memory test costs a system call; memory that is truly short stays
// short, so every 1024th line is often enough.
constexpr int32_t kMemoryCheckInterval = 1024;
// Run lines made by one worker at a time, and how far ahead keys are fetched.
constexpr size_t kLinesPerPart = 1 << 15;
constexpr size_t kAhead = 16;

// --- Screen texts ------------------------------------------------------------

constexpr std::array<std::string_view, 6> kSortingLines = {
    "                    KORVINEX is sorting...",
    "With Option 3 the sort is slower and the number of comparisons are",
    "reported during progress.   With Option 1 a faster sort process is",
    "used and the number of comparisons are not reported...",
    "",
    "This message may appear several times during the sort.",
};
constexpr std::string_view kFasterSort = "Faster sort being used.....";
constexpr std::string_view kSortComplete = "The sort is complete....output will follow";
constexpr std::string_view kComparisons = " Comparisons    ";
constexpr std::string_view kSwaps = " Swaps  ";
constexpr std::string_view kContiguousMemory = "CONTIG MEM=";

// --- The job -----------------------------------------------------------------

struct SortJob {
  char option = '1';
  int32_t recordCount = 0;
  bool descending = false;
  bool numeric = false;
  std::string workDrive;
  bool monitor = false;
};

std::string workName(const SortJob& job, std::string_view name) {
  return job.workDrive + std::string(name);
}

// Line 1 whole (its second character is the option), the five items of line
// 2, line 3 whole; the file stays open for line 4.
SortJob readHandOff() {
  openFile(kHandOffChannel, kHandOffFile, 0, 1);
  SortJob job;
  const std::string line1 = readLine(kHandOffChannel);
  job.option = line1.size() >= 2 ? line1[1] : ' ';
  const SortPassLine line2 = readSortPassLine(kHandOffChannel);
  job.recordCount = line2.recordCount;
  job.descending = line2.sortOrder == "D";
  job.numeric = line2.keyType == "N";
  job.workDrive = line2.workDrive;
  job.monitor = line2.memoryMonitor == "Y";
  readLine(kHandOffChannel);
  return job;
}

// A missing (or short) file is the first pass: what was not read stays 0.
SortPassState readPassState(const SortJob& job) {
  SortPassState state;
  if (!openIfPresent(kPassStateChannel, workName(job, kSortPassStateFile), 0, 1)) return state;
  try {
    state.consumed = readIntegerItem(kPassStateChannel);
    state.runs = readIntegerItem(kPassStateChannel);
    state.comparisons = readRealItem(kPassStateChannel);
    state.exchanges = readRealItem(kPassStateChannel);
    state.lastDisplay = readRealItem(kPassStateChannel);
  } catch (const EndOfFile&) {
  }
  closeFile(kPassStateChannel);
  return state;
}

void writePassState(const SortJob& job, const SortPassState& state) {
  const std::string fresh = workName(job, kSortPassStateNewFile);
  createFile(kPassStateChannel, fresh, 0, 1);
  writeItems(kPassStateChannel,
             {state.consumed, state.runs, state.comparisons, state.exchanges, state.lastDisplay});
  closeFile(kPassStateChannel);
  const std::string from = hostPath(fresh);
  const std::string to = hostPath(workName(job, kSortPassStateFile));
  if (std::rename(from.c_str(), to.c_str()) != 0) throw RuntimeError{"DW"};
}

// --- Screen --------------------------------------------------------------------

void showSortingScreen() {
  Console& c = console();
  c.clearScreen();
  for (std::string_view line : kSortingLines) c.screen().textLine(line);
}

void showProgress(const SortCounts& counts, bool monitor) {
  Console& c = console();
  c.moveCursor(12, 10);
  c.screen().number(counts.comparisons, AfterNumber::MoreItems);
  c.screen().text(kComparisons);
  c.moveCursor(12, 40);
  c.screen().number(counts.exchanges, AfterNumber::MoreItems);
  c.screen().text(kSwaps);
  if (monitor) {
    c.screen().text(kContiguousMemory);
    c.screen().number(static_cast<double>(largestFreeBlock()), AfterNumber::LastItem);
    c.screen().newLine();
  }
}

// --- A chunk -------------------------------------------------------------------

// The key lines of one chunk as read; endMet when the key file ended
// within it.
struct Chunk : KeyLines {
  bool endMet = false;
};

// Reads key lines through the channel until capacity lines are read, memory
// is short or the key file ends (endMet). expected: the lines the chunk is
// likely to hold, to size it.
Chunk readChunk(int32_t capacity, int32_t expected, bool monitor) {
  Chunk chunk;
  std::string text;
  while (static_cast<int32_t>(chunk.size()) < capacity) {
    int32_t recordNumber = 0;
    try {
      readKeyLine(kKeyChannel, recordNumber, text);
    } catch (const EndOfFile&) {
      chunk.endMet = true;
      break;
    }
    if (chunk.recordNumbers.empty()) {
      // Keys of a job are alike in length: room for the chunk's keys.
      const auto room = static_cast<size_t>(std::clamp(expected, 1, capacity));
      chunk.recordNumbers.reserve(room);
      chunk.starts.reserve(room + 1);
      chunk.texts.reserve(std::min<size_t>(room * (text.size() + 2), size_t{1} << 30));
    }
    chunk.recordNumbers.push_back(recordNumber);
    chunk.texts += text;
    chunk.starts.push_back(static_cast<uint32_t>(chunk.texts.size()));
    const auto n = static_cast<int32_t>(chunk.size());
    if (monitor) {
      const int64_t free = largestFreeBlock();
      console().screen().number(n, AfterNumber::MoreItems);
      console().screen().text("   ");
      console().screen().number(static_cast<double>(free), AfterNumber::LastItem);
      console().screen().newLine();
      if (free < kLowMemory) break;
    } else if (n % kMemoryCheckInterval == 0 && largestFreeBlock() < kLowMemory) {
      break;
    }
  }
  return chunk;
}

// Where the key lines come from: the mapped key file while its lines have
// the simple form, else the channel, which then goes on from the same line.
class KeySource {
 public:
  // Opens the key file and passes over the lines consumed by earlier
  // passes; false when there is no key file.
  bool open(const SortJob& job, int32_t consumed) {
    name_ = workName(job, kKeyFile);
    if (!job.monitor && mapped_.open(name_)) {
      mapped_.skipLines(static_cast<size_t>(consumed));
      return true;
    }
    useMapped_ = false;
    if (!openIfPresent(kKeyChannel, name_, 0, kKeyBufferUnits)) return false;
    try {
      for (int32_t k = 0; k < consumed; ++k) readLine(kKeyChannel);
    } catch (const EndOfFile&) {
      // At the end: the next read meets it again.
    }
    return true;
  }

  Chunk read(int32_t capacity, int32_t expected, bool monitor) {
    if (useMapped_) {
      Chunk chunk;
      if (largestFreeBlock() >= kLowMemory &&
          mapped_.readLines(static_cast<size_t>(capacity), chunk)) {
        chunk.endMet = static_cast<int32_t>(chunk.size()) < capacity;
        return chunk;
      }
      switchToChannel();
    }
    return readChunk(capacity, expected, monitor);
  }

 private:
  void switchToChannel() {
    useMapped_ = false;
    if (!openIfPresent(kKeyChannel, name_, 0, kKeyBufferUnits)) return;
    try {
      for (size_t k = 0; k < mapped_.linesRead(); ++k) readLine(kKeyChannel);
    } catch (const EndOfFile&) {
      // At the end: the next read meets it again.
    }
  }

  std::string name_;
  MappedKeyFile mapped_;
  bool useMapped_ = true;
};

// The line writeItems makes of a record number and a key, with its line
// end: number text, a comma, the key (a character item in double quotes).
void appendRunLine(std::string& out, int32_t recordNumber, std::string_view key, bool quoted) {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, recordNumber).ptr;
  out.append(digits, end);
  out += ',';
  if (quoted) out += '"';
  out += key;
  if (quoted) out += '"';
  out += "\r\n";
}

// Creates run file k; writeLines() writes its lines in run order.
template <class WriteLines>
void writeRun(const SortJob& job, int32_t run, WriteLines writeLines) {
  createFile(kRunChannel, runFileName(job.workDrive, run), 0, kRunBufferUnits);
  writeLines();
  closeFile(kRunChannel);
}

// Option 1: the fast sort always sorts ascending, so a descending run is
// written from the last element to the first.
void fastSortChunk(const SortJob& job, const Chunk& chunk, int32_t run) {
  std::vector<double> values;
  std::vector<uint32_t> order;
  if (job.numeric) {
    values.resize(chunk.size());
    for (size_t k = 0; k < chunk.size(); ++k) values[k] = valueOfText(chunk.text(k));
    order = fastSortReals(values);
  } else {
    order = fastSortTexts(chunk.texts, chunk.starts);
  }
  if (job.descending) std::reverse(order.begin(), order.end());
  writeRun(job, run, [&] {
    // The lines of a block are made by the workers, each its slice, and
    // written in their order: the bytes writeItems would write line by line.
    // The next block is made while one is written.
    std::vector<std::string> parts[2] = {std::vector<std::string>(workerCount()),
                                         std::vector<std::string>(workerCount())};
    size_t used[2] = {0, 0};
    const size_t block = kLinesPerPart * parts[0].size();
    size_t first = 0;
    makeWhileWriting(
        [&](size_t buffer) {
          used[buffer] = 0;
          if (first >= order.size()) return false;
          const size_t count = std::min(block, order.size() - first);
          used[buffer] =
              runInSlices(count, kLinesPerPart / 16, [&](size_t slice, size_t b, size_t e) {
                std::string& out = parts[buffer][slice];
                out.clear();
                for (size_t i = first + b; i < first + e; ++i) {
                  // The keys are visited in sorted order, all over the chunk: their
                  // places are fetched ahead, then their texts.
                  if (i + 2 * kAhead < first + e) {
                    __builtin_prefetch(&chunk.starts[order[i + 2 * kAhead]]);
                    __builtin_prefetch(&chunk.recordNumbers[order[i + 2 * kAhead]]);
                  }
                  if (i + kAhead < first + e) {
                    __builtin_prefetch(chunk.texts.data() + chunk.starts[order[i + kAhead]]);
                  }
                  const uint32_t k = order[i];
                  if (job.numeric) {
                    appendRunLine(out, chunk.recordNumbers[k], numberText(values[k]), false);
                  } else {
                    appendRunLine(out, chunk.recordNumbers[k], chunk.text(k), true);
                  }
                }
              });
          first += count;
          return true;
        },
        [&](size_t buffer) {
          for (size_t k = 0; k < used[buffer]; ++k) writeRaw(kRunChannel, parts[buffer][k]);
        });
  });
}

// Option 3: the counted sort orders the chunk in the job's order itself.
void countedSortChunk(const SortJob& job, const Chunk& chunk, int32_t run, SortPassState& state) {
  std::vector<CountedElement> elements(chunk.size());
  for (size_t k = 0; k < chunk.size(); ++k) {
    const std::string_view text = chunk.text(k);
    elements[k] = {text, job.numeric ? valueOfText(text) : 0.0, chunk.recordNumbers[k]};
  }
  SortCounts counts{state.comparisons, state.exchanges, state.lastDisplay};
  countedSort(elements, {job.numeric, job.descending}, counts,
              [&job](const SortCounts& shown) { showProgress(shown, job.monitor); });
  state.comparisons = counts.comparisons;
  state.exchanges = counts.exchanges;
  state.lastDisplay = counts.lastDisplay;
  writeRun(job, run, [&] {
    std::string lines;
    for (const CountedElement& e : elements) appendRunLine(lines, e.recordNumber, e.text, true);
    writeRaw(kRunChannel, lines);
  });
}

// Sorts the chunk and writes it as the next run file.
void sortAndWriteRun(const SortJob& job, const Chunk& chunk, SortPassState& state) {
  state.runs += 1;
  if (job.option == '3') {
    countedSortChunk(job, chunk, state.runs, state);
    return;
  }
  screen().newLine();
  screen().textLine(kFasterSort);
  fastSortChunk(job, chunk, state.runs);
}

[[noreturn]] void finishSort(const SortJob& job, const SortPassState& state) {
  screen().newLine();
  screen().textLine(kSortComplete);
  setEndHandler(kHandOffChannel);
  try {
    for (;;) readLine(kHandOffChannel);
  } catch (const EndOfFile&) {
  }
  clearEndHandler(kHandOffChannel);
  writeSortTotals(kHandOffChannel, {state.runs, state.comparisons, state.exchanges});
  closeFile(kHandOffChannel);
  removeFile(workName(job, kSortPassStateFile));
  closeAllFiles();
  chainTo("KORVINE3.EXE");
}

// A pass failed (a full work drive, a vanished key file): the error screen
// follows, and no part of the job may be taken up later, so its work files
// and the hand-off go, as after a failed key pass.
void abandonSort(const SortJob& job) {
  for (int channel : {kRunChannel, kKeyChannel, kPassStateChannel, kHandOffChannel}) {
    closeQuietly(channel);
  }
  removeSortLeftovers(job.workDrive);
  removeFile(kHandOffFile);
}

[[noreturn]] void sortPasses(const SortJob& job, PassMode mode) {
  SortPassState state = readPassState(job);
  const int32_t capacity = chunkCapacity(job.option, job.recordCount);

  KeySource keys;
  const bool keysPresent = keys.open(job, state.consumed);

  for (bool firstPass = true;; firstPass = false) {
    if (!firstPass) showSortingScreen();
    if (!keysPresent || state.consumed >= job.recordCount) finishSort(job, state);
    const Chunk chunk = keys.read(capacity, job.recordCount - state.consumed, job.monitor);
    if (chunk.endMet) {
      if (chunk.size() > 0) {
        sortAndWriteRun(job, chunk, state);
        // The consumed count takes in the last chunk too, so that a sort
        // stopped before it finishes resumes without writing this run twice.
        SortPassState last = state;
        last.consumed += static_cast<int32_t>(chunk.size());
        writePassState(job, last);
      }
      finishSort(job, state);
    }
    sortAndWriteRun(job, chunk, state);
    state.consumed += static_cast<int32_t>(chunk.size());
    writePassState(job, state);
    if (mode == PassMode::OnePassThenChain) {
      closeAllFiles();
      chainTo("KORVINE2.EXE");
    }
    // A separate pass would leave its screen in the log as it chains.
    console().terminal().snapshot(console().model(), SnapshotReason::Chain);
  }
}

}  // namespace

int32_t chunkCapacity(char option, int32_t recordCount) {
  if (option != '3' && recordCount > kPcRecordLimit) return kLargeChunk;
  return kPcChunk;
}

void runSortPasses(PassMode mode) {
  showSortingScreen();
  claimHandOff();
  const SortJob job = readHandOff();
  claimSortWorkFiles(job.workDrive);
  try {
    sortPasses(job, mode);
  } catch (const RuntimeError&) {
    abandonSort(job);
    throw;
  }
}

}  // namespace korvinex::korvine2
