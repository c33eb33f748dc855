// The records of a job's input files, the first file and then the second
// when one is named, each record one line split into the file's fields. So
// record k is always line k, and a line with an extra comma or an unbalanced
// quote is found where it stands instead of shifting every later record.
// Blank lines after the last record of a file are no records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/job_parameters.h"
#include "common/record.h"

namespace korvinex::korvine6 {

class ReportRecords {
 public:
  // Reads on the channel with that many buffer units; nothing is opened yet.
  ReportRecords(const JobParameters& job, int channel, int bufferUnits);
  ~ReportRecords();
  ReportRecords(const ReportRecords&) = delete;
  ReportRecords& operator=(const ReportRecords&) = delete;

  // Reads the next record into RECORD (fieldCount fields): true, or false
  // after the last record of the last file, which is then closed. An input
  // file that cannot be opened is "OE". A line that does not split into the
  // fields gives what it holds as far as it goes, the rest empty, and
  // aligned() is false.
  bool next(Record& record);
  bool aligned() const { return aligned_; }
  // The line of the record read last, as the file holds it.
  const std::string& line() const { return line_; }
  // The relative record number of the record read last, counted over both files.
  int32_t number() const { return number_; }
  // The file the record read last came from.
  const std::string& fileName() const;
  // Closes the file being read; the next read starts again with the first.
  void close();

 private:
  bool openNext();

  const JobParameters& job_;
  int channel_;
  int bufferUnits_;
  int file_ = 0;  // 0 before the first, 1 the first input file, 2 the second
  bool aligned_ = true;
  int32_t number_ = 0;
  std::optional<RecordLines> lines_;
  std::string line_;
};

}  // namespace korvinex::korvine6
