#include "select_sort/korvine3/merge_job.h"

#include <algorithm>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/job_parameters.h"
#include "common/record_file.h"
#include "common/work_files.h"
#include "select_sort/shared/key_lines.h"
#include "select_sort/shared/mapped_file.h"
#include "select_sort/shared/work_slices.h"

namespace korvinex::korvine3 {
namespace {

constexpr int kHandOffChannel = 20;
constexpr int kMarkChannel = 1;
constexpr int kMarkBufferUnits = 10;
constexpr int kRunBufferUnits = 5;
constexpr size_t kHeadsFetchedAhead = 4;

// Lines of a run read from its mapped file, their keys' comparison forms
// prepared: a block of them is made ahead while the merge takes the block
// before.
struct PreparedLines {
  std::vector<MergeHead> heads;
  bool odd = false;  // it ends at a line of another form
};

// The lines of one run, read ahead from the mapped file while they have the
// simple form KORVINE2 writes, else through a channel of the run's own,
// which then goes on from the same line. A merge may take more runs than
// there are channels: only a run read through its channel holds one.
class RunReader {
 public:
  // Maps the run; one that cannot be mapped is opened on a free channel
  // ("OE" when it cannot be opened, "NF" when no channel is free). Blocks of
  // up to linesAhead lines are read ahead as policy says: by a thread of the
  // run's own, or when the merge asks for them.
  RunReader(std::string name, const HeadOrder& order, size_t linesAhead, std::launch policy)
      : name_(std::move(name)), order_(order), linesAhead_(linesAhead), policy_(policy) {
    if (mapped_.open(name_)) {
      useMapped_ = true;
      readAhead();
    } else {
      openChannel();
    }
  }
  ~RunReader() { waitForAhead(); }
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
      // The heads of many runs are taken in turn: the next ones of this run
      // are fetched meanwhile.
      if (taken_ + kHeadsFetchedAhead < ready_.heads.size()) {
        __builtin_prefetch(&ready_.heads[taken_ + kHeadsFetchedAhead]);
      }
      const MergeHead& line = ready_.heads[taken_++];
      head.line = line.line;
      head.packed = line.packed;
      head.packedAfter = line.packedAfter;
      head.realOrder = line.realOrder;
      head.value = line.value;
      return true;
    }
    if (useMapped_) {
      // A line of another form: a channel goes on from it.
      useMapped_ = false;
      openChannel();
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
    head.line.excluded = isExcludedKey(key_);
    order_.prepare(head);
    return true;
  }

  // Deletes the run file (after its last line is read).
  void remove() {
    waitForAhead();
    mapped_ = MappedKeyFile();
    if (channel_ != 0) {
      deleteFile(channel_);
      channel_ = 0;
    } else {
      removeFile(name_);
    }
  }

 private:
  // A block being read by its thread is waited for; one left to the merge
  // is never read.
  void waitForAhead() {
    if (ahead_.valid() && policy_ == std::launch::async) ahead_.wait();
  }

  void openChannel() {
    const int channel = freeChannel();
    openFile(channel, name_, 0, kRunBufferUnits);
    channel_ = channel;
    setEndHandler(channel_);
  }

  void readAhead() {
    ahead_ = std::async(policy_, [this] {
      PreparedLines lines;
      lines.heads.reserve(linesAhead_);
      MergeHead head;
      while (lines.heads.size() < linesAhead_) {
        if (!mapped_.readLine(head.line.recordNumber, head.line.key)) {
          lines.odd = !mapped_.atEnd();
          break;
        }
        head.line.excluded = isExcludedKey(head.line.key);
        order_.prepare(head);
        lines.heads.push_back(head);
      }
      return lines;
    });
  }

  std::string name_;
  const HeadOrder& order_;
  size_t linesAhead_;
  std::launch policy_;
  int channel_ = 0;       // none until the run is read through one
  MappedKeyFile mapped_;  // only the block being read ahead touches it meanwhile
  bool useMapped_ = false;
  PreparedLines ready_;
  size_t taken_ = 0;
  std::future<PreparedLines> ahead_;
  std::string key_;
};

// The runs of a merge, all at once. The lines read ahead of all runs
// together take about kAheadBytes; beyond kThreadedRuns runs the blocks are
// short, and each is read when the merge needs it rather than by a thread.
class RunReaders {
 public:
  RunReaders(const MergeJob& job, int32_t runs, const HeadOrder& order) {
    constexpr size_t kAheadBytes = size_t{64} << 20;
    constexpr size_t kMostLinesAhead = size_t{1} << 14;
    constexpr size_t kLeastLinesAhead = 256;
    constexpr int32_t kThreadedRuns = 64;
    const auto count = static_cast<size_t>(std::max(runs, 1));
    const size_t linesAhead = std::clamp(kAheadBytes / (2 * sizeof(MergeHead) * count),
                                         kLeastLinesAhead, kMostLinesAhead);
    const std::launch policy = runs <= kThreadedRuns ? std::launch::async : std::launch::deferred;
    for (int32_t run = 1; run <= runs; ++run) {
      readers_.push_back(
          std::make_unique<RunReader>(runFileName(job.workDrive, run), order, linesAhead, policy));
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

  void add(const RunLine& line) {
    const int32_t p = ++results.positionCounter;
    entry(results.order, static_cast<size_t>(p)) = line.recordNumber;
    if (line.excluded) excluded.push_back(p);
  }
};

// The tables as the merged lines would leave them one by one: record r >= 1
// gets its position (the last one, were a record number met twice; the
// table grows for a record beyond it), and an excluded position holds 0.
// An empty position table (a job without rejected records) stays empty.
void finishTables(const MergedOrder& merged) {
  constexpr size_t kRecordsPerSlice = 1 << 15;
  MergeResults& results = merged.results;
  const auto from = results.order.begin() + merged.first + 1;
  const auto to = results.order.begin() + results.positionCounter + 1;
  if (!results.position.empty()) {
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
          results.position[static_cast<size_t>(r)] =
              static_cast<int32_t>(at - results.order.begin());
        }
      }
    });
  }
  for (int32_t p : merged.excluded) results.order[static_cast<size_t>(p)] = 0;
}

// One run: the merge emits its lines as they stand, so the order table
// takes the run's record numbers in its order. The workers read a slice of
// the mapped run each, first how many lines it holds, then its record
// numbers straight into the table. False, the tables as they were, when the
// run cannot be mapped, holds no line or a line of another form: the merge
// then reads it (and meets what it meets).
bool takeOneRun(MergedOrder& merged, const std::string& name) {
  MappedFile file;
  if (!file.open(name, true)) return false;
  const std::string_view data = file.data();
  if (data.empty()) return false;
  const std::vector<size_t> cuts = cutAtLineEnds(data, workerCount());
  const size_t slices = cuts.size() - 1;
  auto slice = [&](size_t k) { return data.substr(cuts[k], cuts[k + 1] - cuts[k]); };
  std::vector<size_t> firsts(slices + 1, 0);
  runInSlices(slices, 1, [&](size_t, size_t begin, size_t end) {
    for (size_t k = begin; k < end; ++k) firsts[k + 1] = countLineEnds(slice(k));
  });
  MergeResults& results = merged.results;
  firsts[0] = static_cast<size_t>(results.positionCounter) + 1;
  for (size_t k = 0; k < slices; ++k) firsts[k + 1] += firsts[k];
  if (results.order.size() < firsts[slices]) results.order.resize(firsts[slices]);
  std::vector<std::vector<int32_t>> excluded(slices);
  std::vector<char> good(slices, 1);
  runInSlices(slices, 1, [&](size_t, size_t begin, size_t end) {
    for (size_t k = begin; k < end; ++k) {
      const std::string_view bytes = slice(k);
      const char* p = bytes.data();
      const char* const to = p + bytes.size();
      size_t at = firsts[k];
      int32_t recordNumber = 0;
      std::string_view key;
      while (p < to) {
        if (!parseKeyLine(p, to, recordNumber, key)) {
          good[k] = 0;
          break;
        }
        results.order[at] = recordNumber;
        if (isExcludedKey(key)) excluded[k].push_back(static_cast<int32_t>(at));
        ++at;
      }
    }
  });
  if (std::find(good.begin(), good.end(), 0) != good.end()) {
    std::fill(results.order.begin() + static_cast<std::ptrdiff_t>(firsts[0]),
              results.order.begin() + static_cast<std::ptrdiff_t>(firsts[slices]), 0);
    return false;
  }
  results.positionCounter = static_cast<int32_t>(firsts[slices] - 1);
  for (const std::vector<int32_t>& positions : excluded) {
    merged.excluded.insert(merged.excluded.end(), positions.begin(), positions.end());
  }
  return true;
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
  MergedOrder merged(results);
  if (job.runs == 1 && ordering == HeadOrdering::HeadTree) {
    const std::string name = runFileName(job.workDrive, 1);
    if (takeOneRun(merged, name)) {
      removeFile(name);
      finishTables(merged);
      return;
    }
  }
  const HeadOrder order(
      mergeCollation(job.option.empty() ? '1' : job.option[0], job.keyType == "N"),
      job.sortOrder == "D");
  RunReaders readers(job, job.runs, order);
  mergeHeads(
      readers.count(), order, [&](int run, MergeHead& head) { return readers.next(run, head); },
      [&](const RunLine& line) { merged.add(line); }, ordering);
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
      if (results.included.size() <= static_cast<size_t>(k)) results.included.resize(k + 1);
      results.included[static_cast<size_t>(k)] = mark != "*";
    }
  } catch (const EndOfFile&) {
  }
  results.positionCounter = k + 1;
  deleteFile(kMarkChannel);
}

}  // namespace korvinex::korvine3
