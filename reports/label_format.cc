/*
 * Prints each chosen field of a record on a line of its own and wraps what does not fit. The
 * layout answers are stored in the design, while printing takes the tab from the run, which may
 * have been set separately. With prompts, the lead text and the wrap column must agree on where
 * values start: the tab, the prompt length and two more for the colon and blank. The optional
 * comment is asked on the screen but written to the report's own output.
 */
#include "reports/label_format.h"

#include <string>
#include <string_view>

#include "common/answers.h"
#include "common/console.h"
#include "common/errors.h"
#include "common/field_list.h"
#include "common/format.h"
#include "common/word_wrap.h"

namespace korvinex::korvine6 {

namespace {

constexpr std::string_view kAskTab = "TAB POSITION TO PRINT (1-40) --------------===>";
constexpr std::string_view kCommentHint =
    "KEY IN COMMENT TO BE PRINTED WITH THE RECORD.   <RETURN>=NO COMMENT";
constexpr std::string_view kAskComment = "COMMENT:";
constexpr std::string_view kPrintedComment = "COMMENT: ";
constexpr std::string_view kAfterPrompt = ": ";

constexpr int kMostTab = 40;

}  // namespace

void askLabelFormatLayout(ReportDesign& design) {
  Console& c = console();
  for (;;) {
    const std::string answer = askLine(kAskTab);
    // Leaving here happens before anything is stored, so the design keeps its former tab and line
    // width.
    if (answer.empty()) throw BackToMenu{};
    const int32_t tab = wholeNumber(answer);
    if (tab >= 1 && tab <= kMostTab) {
      design.tab = tab;
      break;
    }
    c.beep();
  }
  // The sum is the column where values start when prompts are printed: tab 5 with prompts of 20
  // characters gives 27.
  design.totalLineWidth = askTotalLineWidth(design.tab + design.promptPrintLength + 2);
}

void printLabelFormatItems(ReportRun& run, const Record& record) {
  PrintStatements& out = *run.out;
  const ReportDesign& d = run.design;
  const std::vector<std::string>& prompts = run.session.formattedPrompts;
  const size_t printLength = static_cast<size_t>(d.promptPrintLength);
  for (const ReportItem& item : d.items) {
    const size_t field = static_cast<size_t>(item.field - 1);
    const std::string& value = record[field];
    if (!run.promptsWithData) {
      // Without a prompt the lead is empty and later pieces return to the tab itself.
      printWrapped(out, run.tab, "", value, run.tab, d.totalLineWidth);
      continue;
    }
    // Without a prompt file (the block format) the prompt is blank.
    std::string lead = field < prompts.size() ? prompts[field] : fittedText("", printLength);
    // These two characters are the 2 in the wrap column below; changing their length without that
    // sum would put later pieces out of line with the first.
    lead += kAfterPrompt;
    printWrapped(out, run.tab, lead, value, run.tab + d.promptPrintLength + 2, d.totalLineWidth);
  }
}

void printComment(ReportRun& run, const Record& record) {
  Console& c = console();
  // The comment belongs to the label being printed: no paper pause.
  PaperPauses withinTheLabel(false);
  PrintStatements& screen = c.screen();
  c.clearScreen();
  printFieldList(screen, record);
  screen.text(kCommentHint);
  screen.newLine();
  // The row of dashes is as long as the space from the tab to the line width, for example 70 for a
  // width of 80 and a tab of 10, and shows how much room a printed line has.
  screen.text(std::string(static_cast<size_t>(run.design.totalLineWidth - run.tab), '-'));
  screen.newLine();
  screen.text(kAskComment);
  const std::string comment = c.readLineInput();
  // The screen is cleared before the test, so it is left blank whether or not a comment was typed.
  c.clearScreen();
  if (comment.empty()) return;
  PrintStatements& out = *run.out;
  out.tab(run.tab);
  out.text(kPrintedComment);
  out.text(comment);
  out.newLine();
}

}  // namespace korvinex::korvine6
