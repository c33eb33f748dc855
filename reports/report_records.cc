#include "reports/report_records.h"

#include "common/record_file.h"

namespace korvinex::korvine6 {

ReportRecords::ReportRecords(const JobParameters& job, int channel, int bufferUnits)
    : job_(job), channel_(channel), bufferUnits_(bufferUnits) {}

ReportRecords::~ReportRecords() { closeQuietly(channel_); }

const std::string& ReportRecords::fileName() const {
  return file_ == 2 ? job_.mergeFile : job_.inputFile;
}

// Opens the next input file; false when there is none. A second file that
// is empty in the parameters is never opened.
bool ReportRecords::openNext() {
  if (file_ >= 2 || (file_ == 1 && job_.mergeFile.empty())) return false;
  ++file_;
  openFile(channel_, fileName(), 0, bufferUnits_);
  lines_.emplace(channel_);
  return true;
}

bool ReportRecords::next(Record& record) {
  for (;;) {
    if (!channelOpen(channel_) && !openNext()) {
      file_ = 0;
      return false;
    }
    if (!lines_->next(line_)) {
      closeFile(channel_);  // the next file, if there is one, follows
      continue;
    }
    ++number_;
    aligned_ = splitRecordLine(line_, job_.fieldCount, record);
    if (!aligned_) {
      // The split stops where the line goes wrong: nothing of the record
      // before may show in the fields it did not reach.
      for (std::string& field : record) field.clear();
      splitRecordLine(line_, job_.fieldCount, record);
    }
    return true;
  }
}

void ReportRecords::close() {
  closeQuietly(channel_);
  file_ = 0;
  number_ = 0;
}

}  // namespace korvinex::korvine6
