/*
 * Builds a heading from the session's job: option "5" picks the add-fields opening, any other the
 * list-records one, and both file names follow.
 */
#include "reports/report_session.h"

namespace korvinex::korvine6 {

namespace {

constexpr std::string_view kListRecords = "(4-List Records-";
constexpr std::string_view kAddFields = "(5-Add Fields-";

}  // namespace

std::string programHeader(const ReportSession& session) {
  std::string header(session.job.option == "5" ? kAddFields : kListRecords);
  header += session.job.inputFile;
  header += ' ';
  header += session.job.mergeFile;
  header += ") ";
  return header;
}

}  // namespace korvinex::korvine6
