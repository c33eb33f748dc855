// For the tests: the session of an option-4 job on one input file, as
// KORVINE6 holds it once the hand-off has been read.
#pragma once

#include <string>

#include "reports/report_session.h"

namespace korvinex::korvine6 {

inline ReportSession sessionOn(const std::string& input, int fields) {
  ReportSession session;
  session.job.option = "4";
  session.job.inputFile = input;
  session.job.fieldCount = fields;
  session.fieldCount = fields;
  return session;
}

}  // namespace korvinex::korvine6
