/*
 * Drives the output of labels and label formats record by record. The set-up must run first, since
 * it fills the run's tab, copies, spacing and pause settings that the printing reads. Each record
 * is then printed as many times as there are copies, and each copy is followed by its pause,
 * comment or blank lines according to where the output goes. A false result travels up from the
 * END answers to stop the report.
 */
#include "reports/labels.h"

#include <string>
#include <string_view>

#include "common/answers.h"
#include "common/console.h"
#include "common/text_order.h"
#include "reports/label_format.h"
#include "reports/printer_ready.h"
#include "reports/prompt_headings.h"

namespace korvinex::korvine6 {

namespace {

constexpr std::string_view kAskPromptsWithData = "PRINT PROMPTS ALONG WITH DATA (Y/N) -------===>";
constexpr std::string_view kAskLabelTab = "TAB POSITION TO START PRINT (1-100) -------===>";
constexpr std::string_view kAskLinesBetween = "# LINES TO SKIP BETWEEN EACH RECORD (0-66) ===>";
constexpr std::string_view kAskCopies = "# OF COPIES OF EACH ONE TO PRINT (1-100) --===>";
constexpr std::string_view kPositionLabels =
    "POSITION LABELS/PAPER, TURN PRINTER ON & HIT RETURN -===>";
constexpr std::string_view kRecord = "RECORD ";
constexpr std::string_view kNextOnScreen = "HIT RETURN TO CONTINUE   (END=STOP) -------===>";
constexpr std::string_view kAskLinesToSkip = "# LINES TO SKIP (RETURN=PREVIOUS VALUE) (0-66) -===>";
constexpr std::string_view kChangePaper =
    "CHANGE LABEL/ENVELOPE/PAPER & HIT <RETURN> (END=STOP) --===>";

constexpr int kMostTab = 100;
constexpr int kMostLines = 66;
constexpr int kMostCopies = 100;

bool isEnd(const std::string& answer) { return toUpper(answer) == "END"; }

// "# LINES TO SKIP": RETURN keeps the lines between records.
void askLinesToSkip(ReportRun& run) {
  Console& c = console();
  // Still the label being printed: the paper pause is the paper change.
  PaperPauses withinTheLabel(false);
  for (;;) {
    const std::string answer = askLine(kAskLinesToSkip);
    if (answer.empty()) return;
    const int32_t lines = wholeNumber(answer);
    // The new number stays in the run and so becomes the value that RETURN keeps after later
    // blocks.
    if (lines >= 0 && lines <= kMostLines) {
      run.linesBetween = lines;
      return;
    }
    c.beep();
  }
}

// The paper change after a block: false for END. The printer must be ready
// for the next block.
bool askPaperChange() {
  for (;;) {
    if (isEnd(askLine(kChangePaper))) return false;
    // When the printer is not ready the question comes again, which also gives another chance to
    // answer END.
    if (printerReadyOrSaySo()) return true;
  }
}

// The label format on the screen waits after every block: false for END.
bool askNextOnScreen() {
  Console& c = console();
  c.moveCursor(kRows - 1, 0);
  c.clearToLineEnd();
  c.printNormal(kNextOnScreen);
  if (isEnd(c.readLineInput())) return false;
  c.clearScreen();
  return true;
}

}  // namespace

void setUpLabels(ReportRun& run) {
  Console& c = console();
  const ReportDesign& d = run.design;
  const bool labels = d.kind == ReportKind::Labels;
  run.tab = d.tab;
  // These values stand where the questions are skipped: for the tabular block, and for a label
  // format made for the screen, whose output may still go to disk with one empty line after each
  // record.
  run.linesBetween = 1;
  run.copies = 1;
  if (d.tabularBlock) {
    run.promptsWithData = true;
    return;
  }
  // The tests run from left to right, so the question appears only for a label format that has
  // prompts to print.
  run.promptsWithData =
      !labels && labelFormatHasPrompts(run.session, d) && askKey(kAskPromptsWithData, "YN") == 'Y';
  // Labels written to disk start in column 1 without a question.
  if (labels) run.tab = run.toDisk() ? 1 : askNumberInRange(kAskLabelTab, 1, kMostTab);
  if (d.labelFormatOnScreen()) {
    run.pauseForPaper = true;
  } else {
    run.linesBetween = askNumberInRange(kAskLinesBetween, 0, kMostLines);
    run.copies = askNumberInRange(kAskCopies, 1, kMostCopies);
    c.clearScreen();
    if (!run.toDisk()) {
      // The printer is checked before the run is marked as printing, and the paper pause is asked
      // once it is ready.
      askUntilPrinterReady([] { return askLine(kPositionLabels); });
      run.pauseForPaper = askPaperPause();
      run.toPrinter = true;
    }
  }
  c.clearScreen();
}

// Empty lines are counted and made up at the end. With name, an empty street, and city followed by
// an S item for the state, the name and "city state" are printed and one empty line follows, three
// lines in all.
void printLabelLines(ReportRun& run, const Record& record) {
  PrintStatements& out = *run.out;
  const std::vector<ReportItem>& items = run.design.items;
  int leftOut = 0;
  std::string line;
  bool allEmpty = true;
  for (size_t k = 0; k < items.size(); ++k) {
    const std::string& value = record[static_cast<size_t>(items[k].field - 1)];
    if (items[k].qualifier == 'S') {
      line += ' ';
      line += value;
      allEmpty = allEmpty && value.empty();
    } else {
      line = value;
      allEmpty = value.empty();
    }
    // The line is held back while the next item still belongs to it.
    if (k + 1 < items.size() && items[k + 1].qualifier == 'S') continue;
    // The flag is needed because a joined line contains the blanks between its values even when
    // all of those are empty, so its length would not tell.
    if (allEmpty) {
      ++leftOut;
      continue;
    }
    out.tab(run.tab);
    // An empty first value leaves the joining blank in front, as in " SMITH". One leading blank is
    // dropped so that the text starts at the tab.
    out.text(line[0] == ' ' ? std::string_view(line).substr(1) : std::string_view(line));
    out.newLine();
  }
  for (int i = 0; i < leftOut; ++i) out.newLine();
}

bool printLabelRecord(ReportRun& run, const Record& record) {
  PrintStatements& out = *run.out;
  const ReportDesign& d = run.design;
  const bool labelFormat = d.kind == ReportKind::LabelFormat;
  for (int copy = 1; copy <= run.copies; ++copy) {
    // The number line is inside the copy loop, so each copy carries it.
    if (labelFormat && d.printsRecordNumbers()) {
      out.tab(run.tab);
      out.text(kRecord);
      out.number(run.recordNumber, AfterNumber::LastItem);
      out.newLine();
    }
    if (labelFormat) {
      printLabelFormatItems(run, record);
    } else {
      printLabelLines(run, record);
    }
    if (!run.toDisk() && d.labelFormatOnScreen()) {
      if (!askNextOnScreen()) return false;
      // On the screen the pause clears the display, so the blank lines and the paper questions
      // below are skipped.
      continue;
    }
    // The comment comes first because it belongs to the block just printed, and the number of
    // lines is asked before the loop below uses it.
    if (!run.toDisk() && labelFormat && run.pauseForPaper) {
      printComment(run, record);
      askLinesToSkip(run);
    }
    for (int i = 0; i < run.linesBetween; ++i) out.newLine();
    // The paper is changed after each copy and not just after each record. END here drops the
    // remaining copies too.
    if (!run.toDisk() && run.pauseForPaper && !askPaperChange()) return false;
  }
  return true;
}

}  // namespace korvinex::korvine6
