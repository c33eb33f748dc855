#include "reports/record_display.h"

#include <string_view>

#include "common/answers.h"
#include "common/console.h"
#include "common/field_list.h"
#include "common/number_text.h"
#include "common/printer.h"
#include "reports/printer_ready.h"
#include "reports/report_records.h"

namespace korvinex::korvine6 {

namespace {

constexpr std::string_view kRecord = "Record ";
constexpr std::string_view kShownFile = " (";
constexpr std::string_view kShownFileEnd = " DISPLAYED)";
constexpr std::string_view kChoices =
    "<P>rint record  <N>ext record  (RETURN=CONTINUE PROGRAM)===>";
constexpr std::string_view kPrinterOn = "TURN PRINTER ON, position paper, hit ANY KEY==>";
constexpr std::string_view kAdvancePaper = "# LINES TO ADVANCE PAPER IN PRINTER? (1-66) ==>";
constexpr std::string_view kNoMoreRecords = "<NO MORE RECORDS IN THE FILE...Wait>";

constexpr int kDisplayChannel = 1;
constexpr int kDisplayBuffer = 10;
constexpr int kMaxAdvance = 66;

// "Record n" while n does not exceed the job's record count.
void writeRecordLine(PrintStatements& out, const ReportSession& session, int32_t number) {
  if (number > session.job.recordCount) return;
  out.text(kRecord);
  out.number(number, AfterNumber::LastItem);
  out.newLine();
}

void showRecord(const ReportSession& session, const ReportRecords& records, const Record& record) {
  Console& c = console();
  PrintStatements& out = c.screen();
  c.clearScreen();
  writeRecordLine(out, session, records.number());
  out.text(programHeader(session));
  out.text(kShownFile);
  out.text(records.fileName());
  out.text(kShownFileEnd);
  out.newLine();
  printFieldList(out, record);
}

void sayNoMoreRecords() {
  Console& c = console();
  c.screen().newLine();
  c.screen().text(kNoMoreRecords);
  c.delayMs(kMessagePauseMs);
}

// The record on the printer, then the paper advanced: one print job. A
// printer that is not ready is said, and the record is not printed: the
// question comes again with the next P.
void printRecord(ReportSession& session, const ReportRecords& records, const Record& record) {
  Console& c = console();
  if (!session.displayPrinterAsked) {
    c.promptBar();
    printInBar(kPrinterOn);
    c.readKey();
    session.displayPrinterAsked = true;
  }
  if (!printerReadyOrSaySo()) {
    session.displayPrinterAsked = false;
    return;
  }
  writeRecordLine(c.printer(), session, records.number());
  printFieldList(c.printer(), record);
  const int32_t lines = askNumberInRange(kAdvancePaper, 1, kMaxAdvance);
  for (int32_t i = 0; i < lines; ++i) c.printer().newLine();
  closePrinterJob();
}

}  // namespace

void showRecordDisplay(ReportSession& session) {
  Console& c = console();
  ReportRecords records(session.job, kDisplayChannel, kDisplayBuffer);
  Record record;
  if (!records.next(record)) {
    // Neither file yields a record: nothing to page through, and going round
    // again would never wait for a key.
    sayNoMoreRecords();
    session.shownRecord.assign(static_cast<size_t>(session.fieldCount), std::string());
    return;
  }
  for (;;) {
    showRecord(session, records, record);
    for (bool answered = false; !answered;) {
      c.promptBar();
      printInBar(kChoices);
      c.rememberCursor();
      int key = c.readKey();
      // An extended key's scan code may be a letter's (Down is "P").
      if (c.lastKeyExtended()) key = 0;
      if (key == 'N' || key == 'n') {
        if (!records.next(record)) {
          sayNoMoreRecords();
          records.close();
          records.next(record);
        }
        answered = true;
      } else if (key == 'P' || key == 'p') {
        printRecord(session, records, record);
        answered = true;
      } else if (key == kKeyReturn) {
        records.close();
        session.shownRecord = record;
        return;
      } else {
        c.screen().newLine();
        c.beep();
      }
    }
  }
}

}  // namespace korvinex::korvine6
