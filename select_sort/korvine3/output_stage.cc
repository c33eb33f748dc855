#include "select_sort/korvine3/output_stage.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "common/console.h"
#include "common/dos.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "common/record_file.h"

namespace korvinex {
namespace {

constexpr std::string_view kHandOffFile = "ZXYXUESX.$$$";
constexpr int kOutputChannel = 1;
constexpr int kRejectedChannel = 2;
constexpr int kOutputBufferUnits = 128;
// The count on the screen changes every so many records: the screen cannot
// show more, and a refresh per record would cost more than the record.
constexpr int32_t kProgressInterval = 1024;
constexpr int kSummaryPauseMs = 2000;

// --- Screen texts ------------------------------------------------------------

constexpr std::string_view kWritingRecords = "Now writing the output records to ";
constexpr std::string_view kRecordsWritten = "Records written = ";
constexpr std::string_view kSummaryTitle = "Output is complete";
constexpr std::string_view kSummaryRead = "Records read ......... ";
constexpr std::string_view kSummaryWritten = "Records written ...... ";
constexpr std::string_view kSummaryRejected = "Records rejected ..... ";
constexpr std::string_view kSummaryRuns = "Sort runs ............ ";
constexpr std::string_view kSummaryComparisons = "Comparisons .......... ";
constexpr std::string_view kSummaryExchanges = "Exchanges ............ ";
constexpr std::string_view kSummaryOutput = "Output file:   ";
constexpr std::string_view kSummaryRejectedFile = "Rejected file: ";

constexpr uint64_t kOffsetMask = (uint64_t{1} << 56) - 1;

void showAt(int row, int column, std::string_view text) {
  console().moveCursor(row, column);
  console().screen().text(text);
}

void showWritingScreen(const MergeJob& job) {
  Console& c = console();
  c.clearScreen();
  showAt(12, 4, std::string(kWritingRecords) + job.outputFile);
  c.drawBox(10, 0, 7, 79, 7);
  showAt(14, 15, kRecordsWritten);
}

void showWrittenCount(int32_t written) {
  showAt(14, 15 + static_cast<int>(kRecordsWritten.size()), std::to_string(written));
}

void showSummary(const MergeResults& results, const OutputCounts& counts) {
  const MergeJob& job = results.job;
  Console& c = console();
  c.clearScreen();
  int row = 6;
  showAt(row, 10, kSummaryTitle);
  row += 2;
  showAt(row++, 10, std::string(kSummaryRead) + std::to_string(job.recordCount));
  showAt(row++, 10, std::string(kSummaryWritten) + std::to_string(counts.written));
  showAt(row++, 10, std::string(kSummaryRejected) + std::to_string(counts.rejected));
  if (job.option != "2") showAt(row++, 10, std::string(kSummaryRuns) + std::to_string(job.runs));
  if (job.option == "3") {
    showAt(row++, 10, std::string(kSummaryComparisons) + numberText(job.comparisons));
    showAt(row++, 10, std::string(kSummaryExchanges) + numberText(job.exchanges));
  }
  ++row;
  showAt(row++, 10, std::string(kSummaryOutput) + job.outputFile);
  if (!job.rejectedFile.empty()) showAt(row++, 10, std::string(kSummaryRejectedFile) + job.rejectedFile);
}

// Removes a file being written after a failure; a second failure while
// closing it must not hide the first.
void discardOutput(int channel, const std::string& name) {
  if (!channelOpen(channel)) return;
  try {
    closeFile(channel);
  } catch (const RuntimeError&) {
  }
  std::remove(hostPath(name).c_str());
}

class OutputWriter {
 public:
  OutputWriter(const MergeJob& job, const InputRecords& input)
      : job_(job), input_(input) {
    createFile(kOutputChannel, job.outputFile, job.outputRecordLength, kOutputBufferUnits);
    if (!job.rejectedFile.empty()) {
      createFile(kRejectedChannel, job.rejectedFile, job.outputRecordLength, kOutputBufferUnits);
    }
  }

  void write(int32_t record) {
    writeLine(kOutputChannel, recordLine(record));
    if (++counts_.written % kProgressInterval == 0) showWrittenCount(counts_.written);
  }

  void reject(int32_t record) {
    ++counts_.rejected;
    if (!job_.rejectedFile.empty()) writeLine(kRejectedChannel, recordLine(record));
  }

  OutputCounts finish() {
    closeFile(kOutputChannel);
    if (channelOpen(kRejectedChannel)) closeFile(kRejectedChannel);
    showWrittenCount(counts_.written);
    return counts_;
  }

 private:
  std::string_view recordLine(int32_t record) const {
    if (record < 1 || record > input_.count()) throw RuntimeError{"EF"};
    return input_.record(record);
  }

  const MergeJob& job_;
  const InputRecords& input_;
  OutputCounts counts_;
};

OutputCounts writeRecords(const MergeResults& results, const InputRecords& input) {
  const MergeJob& job = results.job;
  OutputWriter writer(job, input);
  const auto& order = results.order;
  if (job.option == "2") {
    // The include table, in input order.
    for (int32_t k = 1; k < results.positionCounter && k < static_cast<int32_t>(order.size()); ++k) {
      if (order[k] != 0) {
        writer.write(k);
      } else {
        writer.reject(k);
      }
    }
    return writer.finish();
  }
  // Sorted order. An excluded record left 0 in the order table; the position
  // table still names the record at its position.
  std::vector<int32_t> excludedAt;
  if (!job.rejectedFile.empty()) {
    excludedAt.assign(static_cast<size_t>(results.positionCounter) + 1, 0);
    for (size_t r = 1; r < results.position.size(); ++r) {
      const int32_t p = results.position[r];
      if (p >= 1 && p <= results.positionCounter && order[p] == 0) excludedAt[p] = static_cast<int32_t>(r);
    }
  }
  for (int32_t p = 1; p <= results.positionCounter && p < static_cast<int32_t>(order.size()); ++p) {
    if (order[p] != 0) {
      writer.write(order[p]);
    } else if (!excludedAt.empty()) {
      writer.reject(excludedAt[p]);
    } else {
      writer.reject(0);
    }
  }
  return writer.finish();
}

}  // namespace

// --- InputRecords ----------------------------------------------------------------

InputRecords::~InputRecords() {
  for (const File& f : files_) {
    if (f.data) munmap(const_cast<char*>(f.data), f.mapped);
  }
}

void InputRecords::addFile(std::string_view dosName, bool fixedLength) {
  const std::string path = hostPath(dosName);
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) throw RuntimeError{"OE"};
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    ::close(fd);
    throw RuntimeError{"OE"};
  }
  File file;
  file.fixedLength = fixedLength;
  file.mapped = static_cast<size_t>(st.st_size);
  if (file.mapped > 0) {
    void* p = mmap(nullptr, file.mapped, PROT_READ, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED) {
      ::close(fd);
      throw RuntimeError{"OE"};
    }
    file.data = static_cast<const char*>(p);
  }
  ::close(fd);
  const void* ctrlZ = file.data ? std::memchr(file.data, 26, file.mapped) : nullptr;
  file.end = ctrlZ ? static_cast<size_t>(static_cast<const char*>(ctrlZ) - file.data) : file.mapped;

  const uint64_t index = static_cast<uint64_t>(files_.size()) << 56;
  size_t at = 0;
  while (at < file.end) {
    starts_.push_back(index | at);
    const void* lf = std::memchr(file.data + at, '\n', file.end - at);
    if (!lf) break;
    at = static_cast<size_t>(static_cast<const char*>(lf) - file.data) + 1;
  }
  files_.push_back(file);
}

std::string_view InputRecords::record(int32_t k) const {
  const uint64_t start = starts_[static_cast<size_t>(k) - 1];
  const File& file = files_[start >> 56];
  const size_t at = start & kOffsetMask;
  const void* lf = std::memchr(file.data + at, '\n', file.end - at);
  size_t end = lf ? static_cast<size_t>(static_cast<const char*>(lf) - file.data) : file.end;
  if (lf && end > at && file.data[end - 1] == '\r') --end;
  std::string_view line(file.data + at, end - at);
  if (file.fixedLength) {
    const size_t kept = line.find_last_not_of(' ');
    line = kept == std::string_view::npos ? std::string_view() : line.substr(0, kept + 1);
  }
  return line;
}

// --- The stage -------------------------------------------------------------------

OutputCounts writeOutputFiles(const MergeResults& results) {
  const MergeJob& job = results.job;
  try {
    InputRecords input;
    input.addFile(job.inputFile, job.inputForm == "R");
    if (!job.mergeFile.empty()) input.addFile(job.mergeFile, job.mergeForm == "R");
    // Writing over an input would destroy the records still to be written.
    for (const std::string& name : {job.outputFile, job.rejectedFile}) {
      if (name.empty()) continue;
      if (sameFile(name, job.inputFile) ||
          (!job.mergeFile.empty() && sameFile(name, job.mergeFile))) {
        throw RuntimeError{"ME"};
      }
    }
    return writeRecords(results, input);
  } catch (const RuntimeError&) {
    // A failed job leaves neither a half-written output nor its hand-off.
    discardOutput(kOutputChannel, job.outputFile);
    discardOutput(kRejectedChannel, job.rejectedFile);
    removeFile(kHandOffFile);
    throw;
  }
}

void runOutputStage(const MergeResults& results) {
  const MergeJob& job = results.job;
  if (!job.outputFile.empty()) {
    showWritingScreen(job);
    const OutputCounts counts = writeOutputFiles(results);
    showSummary(results, counts);
    console().delayMs(kSummaryPauseMs);
  }
  // The last reader of the hand-off file.
  removeFile(kHandOffFile);
  closeAllFiles();
  chainTo("KORVINEX.EXE");
}

}  // namespace korvinex
