#include "reports/report_engine.h"

#include <algorithm>
#include <string_view>

#include "common/answers.h"
#include "common/bad_record.h"
#include "common/charset.h"
#include "common/console.h"
#include "common/errors.h"
#include "common/free_memory.h"
#include "common/printer.h"
#include "common/record_file.h"
#include "common/work_files.h"
#include "reports/disk_output.h"
#include "reports/labels.h"
#include "reports/line_listing.h"
#include "reports/report_records.h"

namespace korvinex::korvine6 {

namespace {

constexpr std::string_view kFreeMemory = "MFRE=";
constexpr std::string_view kReturnToContinue = "RETURN TO CONTINUE ";
constexpr std::string_view kAbortedByEsc = "ABORTED BY TOUCHING ESC -- ";
constexpr std::string_view kAborted = "ABORTED";
constexpr std::string_view kEndOfInput = "End of input file(s) <RETURN> to continue -===>";

constexpr int kInputChannel = 1;
constexpr int kInputBuffer = 10;

void showFreeMemory() {
  Console& c = console();
  PrintStatements& out = c.screen();
  out.text(kFreeMemory);
  out.number(static_cast<double>(largestFreeBlock()), AfterNumber::LastItem);
  out.newLine();
  out.text(kReturnToContinue);
  c.readLineInput();
  out.newLine();
}

// The output set-up, up to the open output and the first headings. When the
// disk file cannot be made, the set-up starts again from its question.
void setUpOutput(ReportRun& run) {
  Console& c = console();
  if (run.session.memoryDisplay) showFreeMemory();
  const ReportDesign& d = run.design;
  for (;;) {
    if (d.tabularBlock) {
      c.clearScreen();
      run.diskName = kBlockReportFile;
    } else {
      run.diskName = askDiskOutputName();
    }
    // A second round may follow a disk file that could not be opened, so what the first round set
    // is cleared before the questions are asked again.
    run.toPrinter = false;
    run.pauseForPaper = false;
    run.title.clear();
    if (d.lineListing()) {
      setUpLineListing(run);
    } else {
      setUpLabels(run);
    }
    if (!run.toDisk()) {
      run.out = run.toPrinter ? &c.printer() : &c.screen();
      break;
    }
    if (openDiskReport(run.diskName, d.tabularBlock)) {
      run.out = &c.file(kDiskReportChannel);
      break;
    }
    // The block format has no question to ask again: the menu follows.
    if (d.tabularBlock) throw BackToMenu{};
  }
  run.totals.assign(d.items.size(), 0);
  run.totalPlaces.assign(d.items.size(), kPlacesNotSet);
  run.longest.assign(static_cast<size_t>(run.session.fieldCount), 0);
  if (d.lineListing()) startLineListing(run);
}

// The report's output is given back: the printer job ends, the disk file
// is put in place under its name.
void endOutput(ReportRun& run) {
  if (run.toPrinter) closePrinterJob();
  if (run.toDisk()) closeFile(kDiskReportChannel);
}

void abortReport(ReportRun& run) {
  Console& c = console();
  // The block format's work file holds blocks only.
  if (run.toDisk() && !run.design.tabularBlock) {
    run.out->text(kAborted);
    run.out->newLine();
  }
  endOutput(run);
  c.screen().text(kAborted);
  c.screen().newLine();
  c.promptBar();
  printInBar(kAbortedByEsc);
  c.delayMs(kMessagePauseMs);
}

bool selected(ReportSession& session, const Record& record, int32_t number) {
  if (!session.selecting()) return true;
  return isIncluded(session.selection,
                    passesTest(session.selection, session.lists, record, number));
}

}  // namespace

bool escapeTyped() {
  Console& c = console();
  bool escape = false;
  while (c.keyWaiting()) escape = c.readKey() == kKeyEscape || escape;
  return escape;
}

namespace {

// From the open output to the end of the report.
ReportOutcome runRecords(ReportRun& run) {
  Console& c = console();
  ReportSession& session = run.session;
  const ReportDesign& design = run.design;
  session.lists.records.restart();

  ReportRecords records(session.job, kInputChannel, kInputBuffer);
  Record record;
  while (records.next(record)) {
    run.recordNumber = records.number();
    if (!records.aligned()) {
      records.close();
      endOutput(run);
      showMisalignedRecord(run.recordNumber);
      // The block format goes straight on to its printing: the message
      // must stay long enough to be read.
      if (design.tabularBlock) c.delayMs(kMessagePauseMs);
      return {};
    }
    trimLastField(record.back());
    // A value takes at most a cell per byte: only a longer one can be wider.
    for (size_t i = 0; i < record.size(); ++i)
      if (static_cast<int32_t>(record[i].size()) > run.longest[i])
        run.longest[i] = std::max(run.longest[i], static_cast<int32_t>(displayWidth(record[i])));
    if (!selected(session, record, run.recordNumber)) continue;
    if (design.lineListing() && !beforeListingRecord(run)) {
      records.close();
      endOutput(run);
      return {};
    }
    if (escapeTyped()) {
      records.close();
      abortReport(run);
      return {};
    }
    if (design.lineListing()) {
      printListingRecord(run, record);
    } else if (!printLabelRecord(run, record)) {
      records.close();
      endOutput(run);
      return {};
    }
  }
  if (design.lineListing()) printTotalsLine(run);
  endOutput(run);
  if (run.toDisk()) return {};
  c.moveCursor(kRows - 1, 0);
  c.clearToLineEnd();
  c.printNormal(kEndOfInput);
  c.readLineInput();
  return {.askedEndOfInput = true};
}

}  // namespace

ReportOutcome runReport(ReportSession& session, ReportDesign& design) {
  // Every question of a run to the printer is a pause at which the printer
  // has what was printed.
  PaperPauses pauses;
  ReportRun run(session, design);
  setUpOutput(run);
  try {
    return runRecords(run);
  } catch (RuntimeError& error) {
    // A full disk under the report file is said with its name: it is none
    // of the job's files that the error screen lists otherwise.
    if (run.toDisk() && error.code == "DW" && error.name.empty()) error.name = run.diskName;
    throw;
  }
}

}  // namespace korvinex::korvine6
