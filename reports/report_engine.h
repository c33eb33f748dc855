// The report engine that every report kind runs on: the output set-up (the
// memory display, the disk output, the kind's own questions), the record
// loop over the input files with the record selection and the ESC abort,
// and the end of the report. The kinds print through one PrintStatements&,
// the screen, the printer or a disk file alike.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/record.h"
#include "reports/report_design.h"
#include "reports/report_session.h"
#include "reports/subtotals.h"

namespace korvinex::korvine6 {

// One run of a report: where it prints and what it has counted so far.
struct ReportRun {
  ReportRun(ReportSession& s, ReportDesign& d) : session(s), design(d) {}
  ReportSession& session;
  ReportDesign& design;

  PrintStatements* out = nullptr;  // the report lines
  std::string diskName;            // the disk file written instead, or empty
  bool toPrinter = false;
  bool pauseForPaper = false;
  std::string title;
  bool wideColumns = false;  // quick printer listings with fewer items than columns

  // Labels and label formats.
  int tab = 1;  // labels: asked as the report starts; label formats: the design's
  bool promptsWithData = false;
  int linesBetween = 1;
  int copies = 1;

  int page = 0;           // the page whose headings were printed last
  int pageLines = 0;      // lines printed on the printer page
  int screenRecords = 0;  // records on the current screen
  int32_t recordNumber = 0;
  std::vector<double> totals;  // per item
  std::vector<int> totalPlaces;
  std::vector<int32_t> longest;  // per field: the longest value read
  SubtotalSums subtotals{design.subtotals.categories.size()};
  std::array<std::string, 2> savedScreens;  // the screen before the last pause, and the last

  bool toDisk() const { return !diskName.empty(); }
};

// How a report came to its end, for the dialogue after it.
struct ReportOutcome {
  // The end of the input was reached and "End of input file(s)..." asked
  // (never for a disk report).
  bool askedEndOfInput = false;
};

// Runs the design's report from its output set-up to its end: the last
// record, END at a pause, ESC, or a record that does not split into the
// file's fields (said on the screen, the report stopped there as END stops
// it). Questions that leave for the report menu throw BackToMenu.
ReportOutcome runReport(ReportSession& session, ReportDesign& design);

// Reads the keys typed while a report works, looked at before every record
// or block: true when one was ESC. An ESC is thus seen at the next record
// whatever pause came before it (the terminal keeps the cost of asking low).
bool escapeTyped();

}  // namespace korvinex::korvine6
