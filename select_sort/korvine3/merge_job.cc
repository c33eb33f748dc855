#include "select_sort/korvine3/merge_job.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "common/dos.h"
#include "common/errors.h"
#include "common/job_parameters.h"
#include "common/record_file.h"
#include "common/work_files.h"
#include "select_sort/korvine3/output_stage.h"
#include "select_sort/shared/key_lines.h"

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

void openRuns(const MergeJob& job, const std::vector<int32_t>& runs) {
  for (size_t k = 0; k < runs.size(); ++k) {
    const int channel = runChannel(static_cast<int>(k));
    openFile(channel, runName(job, runs[k]), 0, kRunBufferUnits);
    setEndHandler(channel);
  }
}

void deleteRuns(size_t count) {
  for (size_t k = 0; k < count; ++k) deleteFile(runChannel(static_cast<int>(k)));
}

bool readRunLine(int run, RunLine& line) {
  const int channel = runChannel(run);
  try {
    line.recordNumber = readIntegerItem(channel);
    readItem(channel, line.key);
    return true;
  } catch (const EndOfFile&) {
    return false;
  }
}

// A line of a longer run, in the form KORVINE2 writes: option 1 numeric keys
// as bare number text, every other key quoted.
void writeRunLine(int channel, const RunLine& line, bool numericKeys) {
  if (numericKeys) {
    writeLine(channel, std::to_string(line.recordNumber) + "," + line.key);
  } else {
    writeItems(channel, {line.recordNumber, line.key});
  }
}

template <class T>
T& entry(std::vector<T>& table, size_t k) {
  if (k >= table.size()) table.resize(k + 1);
  return table[k];
}

// Emits one merged line into the tables.
void emitIntoTables(MergeResults& results, int32_t recordNumber, std::string_view key) {
  const int32_t p = ++results.positionCounter;
  int32_t& slot = entry(results.order, static_cast<size_t>(p));
  slot = recordNumber;
  if (recordNumber >= 1) entry(results.position, static_cast<size_t>(recordNumber)) = p;
  if (!key.empty() && key.back() == '*') slot = 0;
}

// A single run is the merged order itself: its lines go into the tables as
// they stand, read from the mapped file when they have the simple form.
// False (nothing emitted) when they must be read through the channel.
bool emitSingleRun(MergeResults& results, const std::string& name) {
  MappedKeyFile run;
  KeyLines lines;
  if (!run.open(name) || !run.readLines(SIZE_MAX, lines)) return false;
  if (lines.size() == 0) throw RuntimeError{"EF"};
  for (size_t k = 0; k < lines.size(); ++k) {
    emitIntoTables(results, lines.recordNumbers[k], lines.text(k));
  }
  removeFile(name);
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
      openRuns(job, group);
      createFile(outChannel, runName(job, nextRun), 0, kRunBufferUnits);
      mergeRuns(
          static_cast<int>(group.size()), order, readRunLine,
          [&](const RunLine& line) { writeRunLine(outChannel, line, numericRunKeys(job)); },
          ordering);
      closeFile(outChannel);
      deleteRuns(group.size());
      longer.push_back(nextRun++);
    }
    runs = std::move(longer);
  }

  if (runs.size() == 1 && emitSingleRun(results, runName(job, runs.front()))) return;
  openRuns(job, runs);
  mergeRuns(
      static_cast<int>(runs.size()), order, readRunLine,
      [&](const RunLine& line) { emitIntoTables(results, line.recordNumber, line.key); }, ordering);
  deleteRuns(runs.size());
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
  results.job = readMergeJob();
  const MergeJob& job = results.job;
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
