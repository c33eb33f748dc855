#include "select_sort/korvine3/merge_job.h"

#include <algorithm>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "common/dos.h"
#include "common/errors.h"
#include "common/job_parameters.h"
#include "common/record_file.h"
#include "common/work_files.h"
#include "select_sort/korvine3/output_stage.h"
#include "select_sort/shared/key_lines.h"
#include "select_sort/shared/work_slices.h"

namespace korvinex {
namespace {

constexpr std::string_view kOutputStage = "KORVINE5.OVR";
constexpr int kHandOffChannel = 20;
constexpr int kMarkChannel = 1;
constexpr int kMarkBufferUnits = 10;
constexpr int kRunBufferUnits = 5;
constexpr size_t kMaxBlankLine = 2880;

std::string runName(const MergeJob& job, int32_t run) { return runFileName(job.workDrive, run); }

bool numericRunKeys(const MergeJob& job) { return job.option != "3" && job.keyType == "N"; }

// Run k of a merge is read on channel k + 1.
int runChannel(int run) { return run + 1; }

// Lines of a run read from its mapped file, their keys' comparison forms
// prepared: a block of them is made by a thread of the run's own while the
// merge takes the block before.
struct PreparedLines {
  std::vector<MergeHead> heads;
  bool odd = false;  // it ends at a line of another form
};

// The lines of one run, read ahead from the mapped file while they have the
// simple form KORVINE2 writes, else through the run's channel, which then
// goes on from the same line.
class RunReader {
 public:
  // Opens the run on its channel ("OE" when it cannot be opened) and maps it.
  RunReader(const std::string& name, int channel, const HeadOrder& order)
      : channel_(channel), order_(order) {
    openFile(channel_, name, 0, kRunBufferUnits);
    setEndHandler(channel_);
    if (mapped_.open(name)) {
      useMapped_ = true;
      readAhead();
    }
  }
  ~RunReader() {
    if (ahead_.valid()) ahead_.wait();
  }
  RunReader(const RunReader&) = delete;
  RunReader& operator=(const RunReader&) = delete;

  // The next line into head, with its comparison form; false at the end.
  bool next(MergeHead& head) {
    if (useMapped_ && taken_ == ready_.heads.size() && !ready_.odd) {
      if (!ahead_.valid()) return false;  // the end was met before
      ready_ = ahead_.get();
      taken_ = 0;
      if (ready_.heads.empty() && !ready_.odd) return false;
      if (!ready_.odd) readAhead();
    }
    if (useMapped_ && taken_ < ready_.heads.size()) {
      const MergeHead& line = ready_.heads[taken_++];
      head.line = line.line;
      head.packed = line.packed;
      head.realOrder = line.realOrder;
      head.value = line.value;
      return true;
    }
    if (useMapped_) {
      // A line of another form: the channel goes on from it.
      useMapped_ = false;
      try {
        for (size_t k = 0; k < mapped_.linesRead(); ++k) readLine(channel_);
      } catch (const EndOfFile&) {
        return false;
      }
      mapped_ = MappedKeyFile();
    }
    try {
      readKeyLine(channel_, head.line.recordNumber, key_);
    } catch (const EndOfFile&) {
      return false;
    }
    head.line.key = key_;
    order_.prepare(head);
    return true;
  }

  // Deletes the run file (after its last line is read).
  void remove() {
    if (ahead_.valid()) ahead_.wait();
    mapped_ = MappedKeyFile();
    deleteFile(channel_);
  }

 private:
  static constexpr size_t kLinesAhead = 1 << 14;

  // The next block of lines, made by a thread of its own.
  void readAhead() {
    ahead_ = std::async(std::launch::async, [this] {
      PreparedLines lines;
      lines.heads.reserve(kLinesAhead);
      MergeHead head;
      while (lines.heads.size() < kLinesAhead) {
        if (!mapped_.readLine(head.line.recordNumber, head.line.key)) {
          lines.odd = !mapped_.atEnd();
          break;
        }
        order_.prepare(head);
        lines.heads.push_back(head);
      }
      return lines;
    });
  }

  int channel_;
  const HeadOrder& order_;
  MappedKeyFile mapped_;  // only the thread reading ahead touches it meanwhile
  bool useMapped_ = false;
  PreparedLines ready_;
  size_t taken_ = 0;
  std::future<PreparedLines> ahead_;
  std::string key_;
};

// The runs of one merge.
class RunReaders {
 public:
  RunReaders(const MergeJob& job, const std::vector<int32_t>& runs, const HeadOrder& order) {
    for (size_t k = 0; k < runs.size(); ++k) {
      readers_.push_back(std::make_unique<RunReader>(runName(job, runs[k]),
                                                     runChannel(static_cast<int>(k)), order));
    }
  }
  int count() const { return static_cast<int>(readers_.size()); }
  bool next(int run, MergeHead& head) { return readers_[static_cast<size_t>(run)]->next(head); }
  void removeAll() {
    for (auto& reader : readers_) reader->remove();
  }

 private:
  std::vector<std::unique_ptr<RunReader>> readers_;
};

// A line of a longer run, in the form KORVINE2 writes: option 1 numeric keys
// as bare number text, every other key quoted.
void writeRunLine(int channel, const RunLine& line, bool numericKeys) {
  if (numericKeys) {
    writeLine(channel, std::to_string(line.recordNumber) + "," + std::string(line.key));
  } else {
    writeItems(channel, {line.recordNumber, std::string(line.key)});
  }
}

template <class T>
T& entry(std::vector<T>& table, size_t k) {
  if (k >= table.size()) table.resize(k + 1);
  return table[k];
}

// The merge itself only appends record numbers to the order table: the
// position table is written all over, and those writes would keep the merge
// waiting, so the workers fill it afterwards (finishTables).
struct MergedOrder {
  MergeResults& results;
  int32_t first;                  // the position counter before the merge
  std::vector<int32_t> excluded;  // the positions whose key ends with "*"

  explicit MergedOrder(MergeResults& r) : results(r), first(r.positionCounter) {}

  void add(int32_t recordNumber, std::string_view key) {
    const int32_t p = ++results.positionCounter;
    entry(results.order, static_cast<size_t>(p)) = recordNumber;
    if (!key.empty() && key.back() == '*') excluded.push_back(p);
  }
};

// The tables as the merged lines would leave them one by one: record r >= 1
// gets its position (the last one, were a record number met twice; the
// table grows for a record beyond it), and an excluded position holds 0.
void finishTables(const MergedOrder& merged) {
  constexpr size_t kRecordsPerSlice = 1 << 15;
  MergeResults& results = merged.results;
  const auto from = results.order.begin() + merged.first + 1;
  const auto to = results.order.begin() + results.positionCounter + 1;
  const int32_t highest = from == to ? 0 : *std::max_element(from, to);
  if (highest >= 1 && results.position.size() <= static_cast<size_t>(highest)) {
    results.position.resize(static_cast<size_t>(highest) + 1);
  }
  // Each worker takes a range of record numbers and goes through the whole
  // merged order, so that a record met twice keeps its later position.
  runInSlices(results.position.size(), kRecordsPerSlice, [&](size_t, size_t begin, size_t end) {
    for (auto at = from; at != to; ++at) {
      const int32_t r = *at;
      if (r >= 1 && static_cast<size_t>(r) >= begin && static_cast<size_t>(r) < end) {
        results.position[static_cast<size_t>(r)] = static_cast<int32_t>(at - results.order.begin());
      }
    }
  });
  for (int32_t p : merged.excluded) results.order[static_cast<size_t>(p)] = 0;
}

}  // namespace

MergeJob readMergeJob() {
  MergeJob job;
  if (!openIfPresent(kHandOffChannel, kHandOffFile, 0, 1)) return job;
  try {
    readLine(kHandOffChannel);
    readLine(kHandOffChannel);
    static_cast<MergeLine&>(job) = readMergeLine(kHandOffChannel);
    if (job.option != "2") static_cast<SortTotals&>(job) = readSortTotals(kHandOffChannel);
  } catch (const EndOfFile&) {
  }
  closeFile(kHandOffChannel);
  return job;
}

void mergeRunFiles(MergeResults& results, HeadOrdering ordering) {
  const MergeJob& job = results.job;
  const HeadOrder order(
      mergeCollation(job.option.empty() ? '1' : job.option[0], job.keyType == "N"),
      job.sortOrder == "D");
  std::vector<int32_t> runs;
  for (int32_t k = 1; k <= job.runs; ++k) runs.push_back(k);

  // Too many runs for one merge: groups of kMergeWidth - 1 runs (one channel
  // is the longer run being written) become one run each, until few enough
  // remain. The group's heads are ordered as the final merge orders them.
  int32_t nextRun = job.runs + 1;
  const int outChannel = kMergeWidth;
  while (runs.size() > static_cast<size_t>(kMergeWidth)) {
    std::vector<int32_t> longer;
    for (size_t first = 0; first < runs.size(); first += kMergeWidth - 1) {
      const size_t last = std::min(runs.size(), first + kMergeWidth - 1);
      const std::vector<int32_t> group(runs.begin() + first, runs.begin() + last);
      if (group.size() == 1) {
        longer.push_back(group.front());
        continue;
      }
      RunReaders readers(job, group, order);
      createFile(outChannel, runName(job, nextRun), 0, kRunBufferUnits);
      mergeHeads(
          readers.count(), order, [&](int run, MergeHead& head) { return readers.next(run, head); },
          [&](const RunLine& line) { writeRunLine(outChannel, line, numericRunKeys(job)); },
          ordering);
      closeFile(outChannel);
      readers.removeAll();
      longer.push_back(nextRun++);
    }
    runs = std::move(longer);
  }

  RunReaders readers(job, runs, order);
  MergedOrder merged(results);
  mergeHeads(
      readers.count(), order, [&](int run, MergeHead& head) { return readers.next(run, head); },
      [&](const RunLine& line) { merged.add(line.recordNumber, line.key); }, ordering);
  readers.removeAll();
  finishTables(merged);
}

void readSelectionMarks(MergeResults& results) {
  openFile(kMarkChannel, results.job.workDrive + std::string(kKeyFile), 0, kMarkBufferUnits);
  setEndHandler(kMarkChannel);
  int32_t k = 0;
  try {
    for (;;) {
      const std::string mark = readItem(kMarkChannel);
      ++k;
      entry(results.order, static_cast<size_t>(k)) = mark == "*" ? 0 : 1;
    }
  } catch (const EndOfFile&) {
  }
  results.positionCounter = k + 1;
  deleteFile(kMarkChannel);
}

void runMerge(NamesUsed& names) {
  MergeResults results;
  claimHandOff();
  results.job = readMergeJob();
  const MergeJob& job = results.job;
  claimSortWorkFiles(job.workDrive);
  names = {job.inputFile, job.mergeFile, job.outputFile, job.rejectFile};

  const size_t tableSize = static_cast<size_t>(std::max<int32_t>(job.recordCount, 0)) + 1;
  results.order.assign(tableSize, 0);
  if (job.option != "2") results.position.assign(tableSize, 0);
  results.blankLine.assign(
      std::min(static_cast<size_t>(std::max(job.longestRecord, 0)), kMaxBlankLine), ' ');
  try {
    if (job.option == "2") {
      readSelectionMarks(results);
    } else {
      removeFile(job.workDrive + std::string(kKeyFile));
      mergeRunFiles(results, HeadOrdering::ReinsertChanged);
    }
  } catch (const RuntimeError&) {
    // A full work drive, a run that vanished: the error screen follows, and
    // no part of the job may be taken up later, as after a failed sort pass.
    for (int channel = 1; channel <= kChannelCount; ++channel) closeQuietly(channel);
    removeSortLeftovers(job.workDrive);
    removeFile(kHandOffFile);
    throw;
  }

  registerOverlay(kOutputStage, [&results] { runOutputStage(results); });
  closeAllFiles();
  chainTo(kOutputStage);
}

}  // namespace korvinex
