// The output stage "KORVINE5.OVR", an overlay of KORVINE3 that works on the
// tables KORVINE3 leaves in memory: it writes the output file (the records
// in sorted order, or the included records of a selection in input order)
// and the rejected-records file, each record its line as it stands in the
// input files, shows a summary, deletes the hand-off file and chains
// KORVINEX.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "select_sort/korvine3/merge_results.h"
#include "select_sort/shared/mapped_file.h"

namespace korvinex::korvine3 {

// The records of the job's input files, read in place: record k is the k-th
// line of the input file, counting on through the merge file. A line ends at
// LF (a CR before it is not part of it) or at the end of the data (the first
// Ctrl-Z, else the end of the file); blank lines after a file's last record
// are no records.
class InputRecordsByNumber {
 public:
  // Offsets within a file are kept as their low offsetBits bits, 4 bytes a
  // record; a change of the bits above (a file of 4 GiB and more, or another
  // file) begins a segment of records. Tests may take fewer bits.
  explicit InputRecordsByNumber(int offsetBits = 32) : offsetBits_(offsetBits) {}
  // Adds a file (a DOS name). fixedLength: its records are filled with
  // blanks, which are dropped. "OE" when it cannot be read.
  void addFile(std::string_view dosName, bool fixedLength);
  int32_t count() const { return static_cast<int32_t>(starts_.size()); }
  // Record k, 1 <= k <= count().
  std::string_view record(int32_t k) const;
  // Hints that record k will soon be wanted: its place in the index, and
  // (once that has arrived) its bytes. Records in sorted order are all over
  // the files, and waiting for each in turn costs more than writing it.
  void prefetchIndex(int32_t k) const {
    if (k >= 1 && k <= count()) __builtin_prefetch(&starts_[static_cast<size_t>(k) - 1]);
  }
  void prefetchRecord(int32_t k) const;
  // The bytes of a line with its line end, on average (0 without records).
  size_t averageLineBytes() const;

 private:
  struct File {
    MappedFile mapped;
    const char* data = nullptr;
    size_t end = 0;  // end of the data
    bool fixedLength = false;
  };
  // The records from first on (up to the next segment) lie in file at
  // base plus their kept offset bits.
  struct Segment {
    size_t first = 0;
    size_t file = 0;
    uint64_t base = 0;
  };
  const Segment& segmentOf(size_t at) const;
  uint64_t offsetOf(const Segment& segment, size_t at) const { return segment.base + starts_[at]; }
  // The offset where the line after the one at `at` starts, when it is a
  // line of the same file.
  bool nextLineStart(const Segment& segment, size_t at, uint64_t& start) const;
  // Where the line at `at` ends: before the LF of its line end, or at the
  // end of its file's data.
  size_t endOfLine(const Segment& segment, size_t at) const;

  int offsetBits_;
  std::vector<File> files_;
  std::vector<uint32_t> starts_;  // each record's offset bits
  std::vector<Segment> segments_;
};

// What the output stage did, for its summary and for tests.
struct OutputCounts {
  int32_t written = 0;
  int32_t rejected = 0;
};

// Writes the output file and the rejected-records file (when named) from
// the tables. File errors are RuntimeError codes; the files being written are
// removed first, so that no half-written output is left.
OutputCounts writeOutputFiles(const MergeResults& results);

// The overlay's entry: writes the files, shows the summary, deletes the
// hand-off file and chains "KORVINEX.EXE".
[[noreturn]] void runOutputStage(const MergeResults& results);

}  // namespace korvinex::korvine3
