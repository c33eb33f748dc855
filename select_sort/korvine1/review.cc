#include "select_sort/korvine1/review.h"

#include <string_view>

#include "common/answers.h"
#include "common/console.h"
#include "common/number_text.h"
#include "common/printed_page.h"
#include "common/printer.h"
#include "common/text_order.h"

namespace korvinex::korvine1 {

namespace {

// The review screen.
constexpr std::string_view kRecordHeading = "RECORD [";
constexpr std::string_view kContinued = "] CONTINUED";
constexpr std::string_view kMoreFields = "<RETURN> FOR MORE FIELDS ===>";
constexpr std::string_view kLastChance =
    "END OF FILE ...LAST CHANCE TO QUIT WILL BE AFTER PRINTING";
constexpr std::string_view kChoices =
    "(P)rint&return (I)nclude (E)xclude (S)top review (Q)uit ---===>";
constexpr std::string_view kReviewEnded =
    "Interactive review ended - Rest of records to be included";
constexpr std::string_view kInvalidChoice = "<INVALID CHOICE>";
constexpr std::string_view kLabelsDone =
    "LABELS PRINTED TO THE END OF THE FILE - JOB ENDED, NO OUTPUT FILE WRITTEN";
constexpr std::string_view kPrinterNotReady =
    "PRINTER NOT READY - record not printed. Check the printer and try again.";

// Printing.
constexpr std::string_view kCommentHint =
    "Type comment to be printed with record or <RETURN> if none.";
constexpr std::string_view kCommentPrompt = "COMMENT:";
constexpr std::string_view kPrintedRecord = "RECORD ";

// The print format, asked once.
constexpr std::string_view kFormatOnce =
    "THE FORMAT FOR PRINTING HAS TO BE DEFINED ONLY THIS ONE TIME";
constexpr std::string_view kAskWidth =
    "Paper WIDTH ('L' for LABEL FORMAT) (8/11/14/L) ---------===>";
constexpr std::string_view kAskContinuousLabels =
    "Print label format for each record without stop? (Y/N) -===>";
constexpr std::string_view kAskPageHandling =
    "(E)ject page after print  or (C)ontinuous print - (E/C) ===>";
constexpr std::string_view kAskRecordNumber =
    "Should the record number be printed? - (Y/N) ------===>";
constexpr std::string_view kAskBlankLines =
    "How many blank lines between each record ----------===>";
constexpr std::string_view kAskMargin = "What should the left margin be? (1 to 100) --------===>";

constexpr int kFieldsPerPage = 20;

// A question answered by a line, taken in upper case.
std::string askUpperLine(std::string_view prompt) { return toUpper(askLineAtCursor(prompt)); }

int askNumber(std::string_view prompt) {
  screen().text(prompt);
  double value = valueOfText(console().readLineInput());
  screen().newLine();
  return value < -1e9 ? -1 : value > 1e9 ? 1000000000 : static_cast<int>(value);
}

// A refused answer: the message stays for the usual pause before the
// question is asked again, so it can be read even where the screen is
// cleared for the question.
void refuse() {
  screen().textLine(kInvalidChoice);
  console().delayMs(kMessagePauseMs);
}

std::string askOneOf(std::string_view prompt, std::initializer_list<std::string_view> answers) {
  for (;;) {
    std::string answer = askUpperLine(prompt);
    for (std::string_view a : answers)
      if (answer == a) return answer;
    refuse();
  }
}

void defineFormat(PrintFormat& f) {
  Console& con = console();
  for (;;) {
    con.clearScreen();
    screen().newLine();
    screen().textLine(kFormatOnce);
    f.width = askUpperLine(kAskWidth);
    if (f.width == "8" || f.width == "14" || f.width == "11" || f.width == "L") break;
    refuse();
  }
  f.pageLength = f.width == "11" ? 51 : f.width == "L" ? 0 : 66;
  screen().newLine();
  if (f.width == "L") {
    f.continuousLabels = askOneOf(kAskContinuousLabels, {"Y", "N"}) == "Y";
    f.pageHandling = 0;
  } else {
    f.pageHandling = askOneOf(kAskPageHandling, {"E", "C"})[0];
  }
  f.recordNumber = askOneOf(kAskRecordNumber, {"Y", "N"}) == "Y";
  if (f.pageHandling == 'C' || f.width == "L") {
    for (;;) {
      f.blankLines = askNumber(kAskBlankLines);
      if (f.blankLines >= 0 && f.blankLines <= 66) break;
      refuse();
    }
  }
  for (;;) {
    f.margin = askNumber(kAskMargin);
    if (f.margin >= 1 && f.margin <= 100) break;
    refuse();
  }
  f.defined = true;
}

// Prints the record, defining the format first if this is the run's first
// print. Returns false when the printer is not ready (nothing printed).
bool printRecord(ReviewState& state, const Record& record, int32_t recordNumber) {
  Console& con = console();
  if (!state.format.defined) {
    defineFormat(state.format);
    if (state.format.continuousLabels) state.labelStartRecord = recordNumber;
  }
  // A destination that cannot be opened would end the whole run on the error
  // screen with the work files left behind; the user can fix it and press P
  // again instead.
  if (!con.printerReady(0)) {
    screen().textLine(kPrinterNotReady);
    con.delayMs(kMessagePauseMs);
    return false;
  }
  screen().newLine();
  std::string comment;
  if (state.format.width != "L") {
    screen().textLine(kCommentHint);
    screen().text(kCommentPrompt);
    comment = con.readLineInput();
    screen().newLine();
  }
  printRecordTo(con.printer(), state.format, record, recordNumber, comment);
  // Labels go on one sheet: the job stays open for the next label and ends
  // with the review (a file has each label at once). Any other print is a
  // job of its own.
  if (state.format.width == "L") {
    writePrinterOutput();
  } else {
    closePrinterJob();
  }
  return true;
}

void showRecord(const Record& record, int32_t recordNumber) {
  Console& con = console();
  auto heading = [&](std::string_view tail) {
    screen().text(kRecordHeading);
    screen().number(recordNumber, AfterNumber::MoreItems);
    screen().textLine(tail);
  };
  con.clearScreen();
  heading("]");
  const int n = static_cast<int>(record.size());
  for (int i = 1; i <= n; ++i) {
    screen().number(i, AfterNumber::MoreItems);
    screen().text("   ");
    screen().textLine(record[static_cast<size_t>(i - 1)]);
    if (i % kFieldsPerPage == 0 && i < n) {
      screen().text(kMoreFields);
      con.readLineInput();
      con.clearScreen();
      heading(kContinued);
    }
  }
}

// The end of continuous label printing: no output file will follow, and
// the user should know that before the program ends.
ReviewOutcome endAfterLabels() {
  console().clearScreen();
  screen().textLine(kLabelsDone);
  console().delayMs(kMessagePauseMs);
  return ReviewOutcome::Quit;
}

}  // namespace

void printRecordTo(PrintStatements& out, const PrintFormat& format, const Record& record,
                   int32_t recordNumber, const std::string& comment) {
  auto atMargin = [&](std::string_view text) {
    out.tab(format.margin);
    out.text(text);
    out.newLine();
  };
  int extra = 0;
  if (format.recordNumber) {
    out.tab(format.margin);
    out.text(kPrintedRecord);
    out.number(recordNumber, AfterNumber::LastItem);
    out.newLine();
    ++extra;
  }
  for (const std::string& field : record) atMargin(field);
  if (!comment.empty()) {
    atMargin(comment);
    ++extra;
  }
  if (format.pageHandling == 'E') {
    endPrintedPage(out, static_cast<int>(record.size()) + extra, format.pageLength);
  }
  if (format.pageHandling == 'C' || format.width == "L") {
    for (int i = 0; i < format.blankLines; ++i) out.newLine();
  }
}

namespace {

ReviewOutcome askAboutRecord(ReviewState& state, const Record& record, int32_t recordNumber,
                             const Korvine1Job& job) {
  Console& con = console();
  const bool last = recordNumber >= job.recordCount;
  // Continuous labels: every record is shown, printed and included. A record
  // whose label the printer did not take is asked about as usual, so that a
  // label is never taken for printed.
  auto labelled = [&] { return last ? endAfterLabels() : ReviewOutcome::Include; };
  showRecord(record, recordNumber);
  if (state.format.continuousLabels) {
    // The record being printed when the labels were chosen has its label.
    if (recordNumber == state.labelStartRecord || printRecord(state, record, recordNumber)) {
      return labelled();
    }
    showRecord(record, recordNumber);
  }
  for (;;) {
    if (last) screen().textLine(kLastChance);
    screen().text(kChoices);
    const int key = con.readChoiceKey();
    const char choice = key > 0 && key < 256 ? toUpper(static_cast<char>(key)) : 0;
    switch (choice) {
      case 'E':
        return ReviewOutcome::Exclude;
      case 'I':
        return ReviewOutcome::Include;
      case 'S':
        state.stopped = true;
        con.clearScreen();
        screen().textLine(kReviewEnded);
        con.delayMs(kMessagePauseMs);  // the pass goes on without a word
        return ReviewOutcome::IncludeRest;
      case 'Q':
        return ReviewOutcome::Quit;
      case 'P': {
        const bool printed = printRecord(state, record, recordNumber);
        if (!printed && state.labelStartRecord == recordNumber) state.labelStartRecord = 0;
        showRecord(record, recordNumber);
        if (printed && state.format.continuousLabels) return labelled();
        continue;
      }
      default:
        screen().newLine();
        screen().textLine(kInvalidChoice);
        continue;
    }
  }
}

}  // namespace

ReviewOutcome reviewRecord(ReviewState& state, const Record& record, int32_t recordNumber,
                           const Korvine1Job& job) {
  const ReviewOutcome outcome = askAboutRecord(state, record, recordNumber, job);
  // The labels of the review are one print job, which ends with the review.
  if (outcome == ReviewOutcome::IncludeRest || outcome == ReviewOutcome::Quit ||
      recordNumber >= job.recordCount)
    closePrinterJob();
  return outcome;
}

}  // namespace korvinex::korvine1
