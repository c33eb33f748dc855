#include "select_sort/korvine3/output_stage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <utility>

#include "common/console.h"
#include "common/errors.h"
#include "common/job_parameters.h"
#include "common/number_text.h"
#include "common/program_main.h"
#include "common/record_file.h"
#include "common/work_files.h"
#include "select_sort/shared/work_slices.h"

namespace korvinex::korvine3 {
namespace {

constexpr int kOutputChannel = 1;
constexpr int kRejectedChannel = 2;
constexpr int kOutputBufferUnits = 128;
// Output positions done by one worker at a time, and how far ahead records
// are fetched.
constexpr size_t kPositionsPerPart = 1 << 12;
constexpr int32_t kAhead = 16;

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
  if (!job.rejectFile.empty())
    showAt(row++, 10, std::string(kSummaryRejectedFile) + job.rejectFile);
}

// A line of an input file that starts at start is blank: nothing but its
// line end (LF, CR LF, or a CR that ends the data).
bool isBlankLineAt(std::string_view data, size_t start) {
  const char c = data[start];
  return c == '\n' || (c == '\r' && (start + 1 == data.size() || data[start + 1] == '\n'));
}

// The record of an input line without its LF: a CR at its end is the line
// end, not part of it; the fill of a fixed-length record is dropped.
std::string_view recordOfLine(std::string_view line, bool fixedLength) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (fixedLength) {
    const size_t kept = line.find_last_not_of(' ');
    line = kept == std::string_view::npos ? std::string_view() : line.substr(0, kept + 1);
  }
  return line;
}

// Gives up an output being written after a failure: its temporary file goes
// and the name keeps its old file, if it had one.
void discardOutput(int channel) {
  if (channelOpen(channel)) deleteFile(channel);
}

// Where the record at an output position goes.
enum class Destination : uint8_t { None, Output, Rejected };

struct Placed {
  int32_t record = 0;
  Destination destination = Destination::None;
};

// The bytes of one record line as the layer writes it through "&": the
// line, on fixed-length output filled with blanks to the record length less
// CR LF ("ER" when it does not fit), then CR LF.
void appendRecord(std::string& out, std::string_view line, int32_t recordLength) {
  out += line;
  if (recordLength > 0) {
    const auto room = static_cast<size_t>(std::max(recordLength - 2, 0));
    if (line.size() > room) throw RuntimeError{"ER"};
    out.append(room - line.size(), ' ');
  }
  out += "\r\n";
}

// The bytes of one block made by one worker, and its counts.
struct Part {
  std::string output;
  std::string rejected;
  OutputCounts counts;

  void clear() {
    output.clear();
    rejected.clear();
    counts = {};
  }
  // Counts a record for its destination and adds its line, unless it goes nowhere.
  void add(Destination destination, std::string_view line, int32_t recordLength) {
    if (destination == Destination::Output) {
      ++counts.written;
    } else {
      ++counts.rejected;
      if (destination == Destination::None) return;
    }
    appendRecord(destination == Destination::Output ? output : rejected, line, recordLength);
  }
};

// Writes the output file (and the rejected-records file) block by block:
// nextBlock(parts) has the workers fill parts[0..used) and returns used, 0
// after the last block; the parts are written in order, the next block made
// meanwhile (makeWhileWriting). The count on the screen follows the blocks,
// one behind, and is whole once the files are in place.
OutputCounts writeBlocks(const MergeJob& job,
                         const std::function<size_t(std::vector<Part>&)>& nextBlock) {
  createOutputFile(kOutputChannel, job.outputFile, 0, kOutputBufferUnits);
  const bool rejecting = !job.rejectFile.empty();
  if (rejecting) createOutputFile(kRejectedChannel, job.rejectFile, 0, kOutputBufferUnits);

  std::vector<Part> parts[2] = {std::vector<Part>(workerCount()), std::vector<Part>(workerCount())};
  size_t used[2] = {0, 0};
  OutputCounts total;
  bool first = true;
  makeWhileWriting(
      [&](size_t buffer) {
        used[buffer] = nextBlock(parts[buffer]);
        return used[buffer] > 0;
      },
      [&](size_t buffer) {
        const int32_t before = total.written;
        for (size_t k = 0; k < used[buffer]; ++k) {
          const Part& part = parts[buffer][k];
          writeRaw(kOutputChannel, part.output);
          if (rejecting) writeRaw(kRejectedChannel, part.rejected);
          total.written += part.counts.written;
          total.rejected += part.counts.rejected;
        }
        // The count never runs ahead of the disk: the records of the earlier
        // blocks are written out behind this one, the last ones only by the
        // close.
        if (!first) showWrittenCount(before);
        first = false;
        // A Ctrl-C typed meanwhile ends the job here, before the output is
        // complete: the old file keeps its name.
        console().lookForBreak();
      });
  // Each file takes its name once its last byte is written; the output last,
  // so that a failure anywhere leaves the old output as it was.
  if (rejecting) closeFile(kRejectedChannel);
  closeFile(kOutputChannel);
  showWrittenCount(total.written);
  return total;
}

// Which record goes to output position p, and where.
using PlaceOfPosition = std::function<Placed(int32_t)>;

// Records in sorted order lie all over the files: while position p is
// done, the places of the records 2 * kAhead positions on are fetched, and
// the bytes of those kAhead on, whose places have arrived meanwhile. TO
// ends the slice (exclusive); nothing beyond it is fetched.
void fetchAhead(const InputRecordsByNumber& input, const PlaceOfPosition& place, int32_t p,
                int32_t to) {
  if (p + 2 * kAhead < to) input.prefetchIndex(place(p + 2 * kAhead).record);
  if (p + kAhead < to) input.prefetchRecord(place(p + kAhead).record);
}

// The line of the record placed at a position: none for a record that goes
// nowhere, "EF" for a record number beyond the input files.
std::string_view lineOf(const InputRecordsByNumber& input, const Placed& placed) {
  if (placed.destination == Destination::None) return {};
  if (placed.record < 1 || placed.record > input.count()) throw RuntimeError{"EF"};
  return input.record(placed.record);
}

// One worker's share of a block: the records of positions from..to
// (exclusive) into its part. Its room is taken at once for lines of the
// files' average length: a part grown step by step leaves each smaller
// buffer behind with the allocator, all of it memory of the program's peak.
void fillPart(Part& part, const MergeJob& job, const InputRecordsByNumber& input,
              const PlaceOfPosition& place, int32_t from, int32_t to) {
  part.clear();
  const size_t lineBytes =
      std::max(input.averageLineBytes(), static_cast<size_t>(std::max(job.outputRecordLength, 0)));
  part.output.reserve(static_cast<size_t>(to - from) * lineBytes * 17 / 16);
  for (int32_t p = from; p < to; ++p) {
    fetchAhead(input, place, p, to);
    const Placed placed = place(p);
    part.add(placed.destination, lineOf(input, placed), job.outputRecordLength);
  }
}

// Writes the records of positions 1..last, place(p) telling which record
// goes where; the workers take a slice of each block of positions.
OutputCounts writePositions(const MergeJob& job, const InputRecordsByNumber& input, int32_t last,
                            const PlaceOfPosition& place) {
  int32_t first = 1;
  return writeBlocks(job, [&](std::vector<Part>& parts) -> size_t {
    if (first > last) return 0;
    const int32_t block = static_cast<int32_t>(kPositionsPerPart * parts.size());
    const int32_t count = std::min(block, last - first + 1);
    const size_t used =
        runInSlices(static_cast<size_t>(count), kPositionsPerPart / 16,
                    [&](size_t slice, size_t begin, size_t end) {
                      fillPart(parts[slice], job, input, place, first + static_cast<int32_t>(begin),
                               first + static_cast<int32_t>(end));
                    });
    first += count;
    return used;
  });
}

// The end of the records of a file's data: where the blank lines after its
// last record begin (RecordLines holds them back), else the end of the data.
size_t endOfRecords(std::string_view data) {
  size_t end = data.size();
  while (end > 0) {
    const size_t lf = end >= 2 ? data.rfind('\n', end - 2) : std::string_view::npos;
    const size_t start = lf == std::string_view::npos ? 0 : lf + 1;
    if (!isBlankLineAt(data, start)) break;
    end = start;
  }
  return end;
}

// Option 2: the included records 1..last in input order. Each input file is
// read from start to end a window at a time, the workers taking a slice of
// whole lines each, and only the window is resident: memory stays the same
// whatever the size of the files. Records beyond the files are "EF".
OutputCounts writeSelection(const MergeJob& job, const std::vector<bool>& included, int32_t last) {
  constexpr size_t kWindowBytesPerWorker = size_t{1} << 20;
  const bool rejecting = !job.rejectFile.empty();
  struct Input {
    std::string name;
    bool fixedLength;
  };
  std::vector<Input> inputs{{job.inputFile, job.inputForm == "R"}};
  if (!job.mergeFile.empty()) inputs.push_back({job.mergeFile, job.mergeForm == "R"});
  size_t file = 0;
  MappedFile mapped;
  std::string_view data;
  size_t at = 0;
  size_t recordsEnd = 0;
  int32_t record = 0;  // the records before the window
  return writeBlocks(job, [&](std::vector<Part>& parts) -> size_t {
    while (at >= recordsEnd || record >= last) {
      if (record >= last || file == inputs.size()) {
        if (record < last) throw RuntimeError{"EF"};
        return 0;
      }
      if (!mapped.open(inputs[file].name, true)) throw RuntimeError{"OE"};
      data = mapped.data();
      recordsEnd = endOfRecords(data);
      at = 0;
      ++file;
    }
    const bool fixedLength = inputs[file - 1].fixedLength;
    // The window: whole lines from at, about a slice for every worker.
    size_t to = std::min(recordsEnd, at + kWindowBytesPerWorker * parts.size());
    if (to < recordsEnd) {
      const size_t lf = data.find('\n', to - 1);
      to = lf == std::string_view::npos || lf + 1 > recordsEnd ? recordsEnd : lf + 1;
    }
    std::vector<size_t> cuts = cutAtLineEnds(data.substr(at, to - at), parts.size());
    for (size_t& cut : cuts) cut += at;
    const size_t slices = cuts.size() - 1;
    // The record number before each slice: the lines of the slices before.
    std::vector<int32_t> firsts(slices + 1, record);
    runInSlices(slices, 1, [&](size_t, size_t begin, size_t end) {
      for (size_t k = begin; k < end; ++k) {
        const std::string_view slice = data.substr(cuts[k], cuts[k + 1] - cuts[k]);
        firsts[k + 1] = static_cast<int32_t>(countLineEnds(slice));
        if (!slice.empty() && slice.back() != '\n') ++firsts[k + 1];  // the last line, no LF
      }
    });
    for (size_t k = 0; k < slices; ++k) firsts[k + 1] += firsts[k];
    runInSlices(slices, 1, [&](size_t, size_t begin, size_t end) {
      for (size_t k = begin; k < end; ++k) {
        Part& part = parts[k];
        part.clear();
        int32_t r = firsts[k];
        for (size_t p = cuts[k]; p < cuts[k + 1] && r < last;) {
          const size_t lf = data.find('\n', p);
          const size_t lineEnd =
              lf == std::string_view::npos || lf >= cuts[k + 1] ? cuts[k + 1] : lf;
          ++r;
          const Destination destination =
              included[static_cast<size_t>(r)]
                  ? Destination::Output
                  : (rejecting ? Destination::Rejected : Destination::None);
          part.add(destination, recordOfLine(data.substr(p, lineEnd - p), fixedLength),
                   job.outputRecordLength);
          p = lineEnd + 1;
        }
      }
    });
    record = std::min(firsts[slices], last);
    at = to;
    mapped.dropBefore(at);
    return slices;
  });
}

// Options 1 and 3: the records in sorted order.
OutputCounts writeSorted(const MergeResults& results, const InputRecordsByNumber& input) {
  const MergeJob& job = results.job;
  const auto& order = results.order;
  const bool rejecting = !job.rejectFile.empty();
  const auto tableEnd = static_cast<int32_t>(order.size()) - 1;
  // Sorted order. An excluded record left 0 in the order table; the position
  // table still names the record at its position.
  std::vector<int32_t> excludedAt;
  if (rejecting) {
    excludedAt.assign(static_cast<size_t>(results.positionCounter) + 1, 0);
    for (size_t r = 1; r < results.position.size(); ++r) {
      const int32_t p = results.position[r];
      if (p >= 1 && p <= results.positionCounter && p <= tableEnd && order[p] == 0) {
        excludedAt[p] = static_cast<int32_t>(r);
      }
    }
  }
  const int32_t last = std::min(results.positionCounter, tableEnd);
  return writePositions(job, input, last, [&](int32_t p) {
    if (order[p] != 0) return Placed{order[p], Destination::Output};
    if (!rejecting) return Placed{0, Destination::None};
    return Placed{excludedAt[p], Destination::Rejected};
  });
}

}  // namespace

// --- InputRecordsByNumber ----------------------------------------------

void InputRecordsByNumber::addFile(std::string_view dosName, bool fixedLength) {
  File file;
  if (!file.mapped.open(dosName, false)) throw RuntimeError{"OE"};
  file.data = file.mapped.data().data();
  file.end = file.mapped.data().size();
  file.fixedLength = fixedLength;

  // A line starts at the beginning and after every LF before the end of the
  // data. The workers find them, a slice of the file each: first how many,
  // then where, straight into the index (so that it is never held twice),
  // each slice noting where the offset's upper bits change.
  const size_t fileIndex = files_.size();
  const uint64_t lowMask = offsetBits_ >= 64 ? ~uint64_t{0} : (uint64_t{1} << offsetBits_) - 1;
  constexpr size_t kBytesPerSlice = 1 << 20;
  const size_t slices = std::clamp<size_t>(file.end / kBytesPerSlice, 1, workerCount());
  auto forEachStart = [&](size_t k, auto&& start) {
    const size_t from = file.end * k / slices;
    const size_t to = file.end * (k + 1) / slices;
    if (k == 0 && file.end > 0) start(size_t{0});
    for (size_t at = from; at < to;) {
      const void* lf = std::memchr(file.data + at, '\n', to - at);
      if (!lf) break;
      at = static_cast<size_t>(static_cast<const char*>(lf) - file.data) + 1;
      if (at < file.end) start(at);
    }
  };
  std::vector<size_t> firsts(slices + 1, 0);
  runInSlices(slices, 1, [&](size_t, size_t begin, size_t end) {
    for (size_t k = begin; k < end; ++k) forEachStart(k, [&](size_t) { ++firsts[k + 1]; });
  });
  const size_t firstOfFile = starts_.size();
  firsts[0] = firstOfFile;
  for (size_t k = 0; k < slices; ++k) firsts[k + 1] += firsts[k];
  starts_.resize(firsts[slices]);
  std::vector<std::vector<Segment>> sliceSegments(slices);
  runInSlices(slices, 1, [&](size_t, size_t begin, size_t end) {
    for (size_t k = begin; k < end; ++k) {
      size_t at = firsts[k];
      forEachStart(k, [&](size_t start) {
        const uint64_t base = start & ~lowMask;
        std::vector<Segment>& segments = sliceSegments[k];
        if (segments.empty() || segments.back().base != base) {
          segments.push_back({at, fileIndex, base});
        }
        starts_[at++] = static_cast<uint32_t>(start & lowMask);
      });
    }
  });
  for (const std::vector<Segment>& segments : sliceSegments) {
    for (const Segment& segment : segments) {
      if (!segments_.empty() && segments_.back().file == fileIndex &&
          segments_.back().base == segment.base) {
        continue;
      }
      segments_.push_back(segment);
    }
  }
  // Blank lines after the last record are no records (RecordLines), so that
  // the records of a second file keep the numbers the key pass gave them.
  while (starts_.size() > firstOfFile) {
    const size_t last = starts_.size() - 1;
    if (!isBlankLineAt(file.mapped.data(), offsetOf(segmentOf(last), last))) break;
    starts_.pop_back();
    if (segments_.back().first == starts_.size()) segments_.pop_back();
  }
  files_.push_back(std::move(file));
}

size_t InputRecordsByNumber::averageLineBytes() const {
  size_t bytes = 0;
  for (const File& file : files_) bytes += file.end;
  return starts_.empty() ? 0 : bytes / starts_.size() + 2;
}

const InputRecordsByNumber::Segment& InputRecordsByNumber::segmentOf(size_t at) const {
  if (segments_.size() == 1) return segments_.front();
  const auto after = std::upper_bound(segments_.begin(), segments_.end(), at,
                                      [](size_t k, const Segment& s) { return k < s.first; });
  return *(after - 1);
}

bool InputRecordsByNumber::nextLineStart(const Segment& segment, size_t at,
                                         uint64_t& start) const {
  if (at + 1 >= starts_.size()) return false;
  const Segment& next = segmentOf(at + 1);
  if (next.file != segment.file) return false;
  start = offsetOf(next, at + 1);
  return true;
}

size_t InputRecordsByNumber::endOfLine(const Segment& segment, size_t at) const {
  // A line ends where the next one of its file starts, past its LF; the last
  // line of a file ends at its LF or at the end of the data.
  const File& file = files_[segment.file];
  if (uint64_t next = 0; nextLineStart(segment, at, next)) return next - 1;
  const size_t from = offsetOf(segment, at);
  if (const void* lf = std::memchr(file.data + from, '\n', file.end - from)) {
    return static_cast<size_t>(static_cast<const char*>(lf) - file.data);
  }
  return file.end;
}

void InputRecordsByNumber::prefetchRecord(int32_t k) const {
  if (k < 1 || k > count()) return;
  const size_t at = static_cast<size_t>(k) - 1;
  const Segment& segment = segmentOf(at);
  const char* from = files_[segment.file].data + offsetOf(segment, at);
  // Up to the start of the next line (a long line's tail may come late).
  size_t length = 128;
  if (uint64_t next = 0; nextLineStart(segment, at, next)) {
    length = std::min<size_t>(next - offsetOf(segment, at), 256);
  }
  for (size_t offset = 0; offset < length; offset += 64) __builtin_prefetch(from + offset);
}

std::string_view InputRecordsByNumber::record(int32_t k) const {
  const size_t at = static_cast<size_t>(k) - 1;
  const Segment& segment = segmentOf(at);
  const File& file = files_[segment.file];
  const size_t from = offsetOf(segment, at);
  return recordOfLine(std::string_view(file.data + from, endOfLine(segment, at) - from),
                      file.fixedLength);
}

// --- The stage -------------------------------------------------------------------

OutputCounts writeOutputFiles(const MergeResults& results) {
  const MergeJob& job = results.job;
  try {
    // Writing over an input would destroy the records still to be written.
    for (const std::string& name : {job.outputFile, job.rejectFile}) {
      if (isJobDataFile(job, name)) throw RuntimeError{"ME"};
    }
    if (job.option == "2") {
      const auto tableEnd = static_cast<int32_t>(results.included.size()) - 1;
      return writeSelection(job, results.included,
                            std::max(0, std::min(results.positionCounter - 1, tableEnd)));
    }
    InputRecordsByNumber input;
    input.addFile(job.inputFile, job.inputForm == "R");
    if (!job.mergeFile.empty()) input.addFile(job.mergeFile, job.mergeForm == "R");
    return writeSorted(results, input);
  } catch (const RuntimeError&) {
    // A failed job leaves neither a half-written output nor its hand-off.
    discardOutput(kOutputChannel);
    discardOutput(kRejectedChannel);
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
    console().delayMs(kMessagePauseMs);
  }
  // The last reader of the hand-off file.
  removeFile(kHandOffFile);
  backToKorvinex();
}

}  // namespace korvinex::korvine3
