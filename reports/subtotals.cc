/*
 * Asks for the subtotal categories of a report, adds records to their sums and prints the finished
 * section. askSubtotalCategories fills the design, addToSubtotals then takes one record at a time,
 * and printSubtotalSection comes last, when the sums are complete. Design and sums are tied by
 * position: entry j of the sums belongs to category j, so the sums need an entry for each category
 * before the first record is added. Categories are kept in capitals and compared with the record's
 * text in capitals.
 */
#include "reports/subtotals.h"

#include <string>
#include <string_view>

#include "common/answers.h"
#include "common/console.h"
#include "common/format.h"
#include "common/number_text.h"
#include "common/printer.h"
#include "common/record.h"
#include "common/text_order.h"
#include "reports/printer_ready.h"
#include "reports/report_engine.h"

namespace korvinex::korvine6 {

namespace {

// The category questions.
constexpr std::string_view kAskCategoryField = "FIELD# ON WHICH TO BASE SUBTOTAL CATEGORIES ==>";
constexpr std::string_view kUpTo20 =
    "YOU CAN ENTER UP TO 20 CATEGORIES TO SUBTOTAL ON (RETURN=NO MORE)";
constexpr std::string_view kAskCategory = "ENTER CATEGORY ";
constexpr std::string_view kAskCategoryEnd = " TO SUBTOTAL ON -===>";
constexpr std::string_view kAskScrolling = "S=SCROLL WITHOUT STOP FOR QUICK SUMMARY ----==>";

// The section.
constexpr std::string_view kAskSubtotals = "HIT RETURN FOR SUBTOTALS (adjust paper) ---===>";
constexpr std::string_view kSubtotals = "SUBTOTALS";
constexpr std::string_view kHits = " #HITS";
constexpr std::string_view kMinimum = " MINIMUM VAL";
constexpr std::string_view kMaximum = " MAXIMUM VAL";
constexpr std::string_view kCategory = "CATEGORY ";
constexpr std::string_view kEquals = " = ";
constexpr std::string_view kAllOthers = "ALL OTHERS          = ";
constexpr std::string_view kAskPrinter = "TO PRINT SUBTOTALS AT PRINTER ENTER 'P' --====>";
constexpr std::string_view kAskLongest =
    "ENTER 'S' FOR MAX FIELD LENGTH DATA <RETURN> to bypass ===>";
constexpr std::string_view kLongestOf = "LONGEST DATA IN FIELDS OF - ";

constexpr std::string_view kValueFormat = "#########.##";
constexpr std::string_view kHitsFormat = "######";
constexpr size_t kCategoryWidth = 10;
// Each heading is as wide as the number format under it, 6 characters for the hits and 12 for the
// values, so they line up. A line's head takes 22 characters and the sum 12, together 34, which
// leaves the hits free to start at 35.
constexpr int kHitsPosition = 35;
constexpr int kMinimumPosition = 45;
constexpr int kMaximumPosition = 60;

// The categories, each read below the one before; a typed quote would cut
// the category short in a stored format.
std::vector<std::string> askCategories() {
  Console& c = console();
  PrintStatements& out = c.screen();
  std::vector<std::string> categories;
  // The number shown is the count so far plus one, so a refused category is asked for again under
  // the same number. An empty answer ends the list early, even before the first category.
  while (categories.size() < kMaxCategories) {
    keepBottomRowFree();
    out.text(kAskCategory);
    out.formatted("##", {static_cast<double>(categories.size() + 1)});
    out.text(kAskCategoryEnd);
    std::string category = readBarAnswer();
    if (category.empty()) break;
    if (!fitsQuotedItem(category)) {
      keepBottomRowFree();
      refuseWithPause(kQuotesNotAllowed);
      out.newLine();
      continue;
    }
    categories.push_back(toUpper(category));
  }
  return categories;
}

void add(SubtotalLine& line, double value) {
  line.sum += value;
  // The first value becomes both smallest and largest, so that neither is compared with what the
  // line held before. The values 5, -2 and 9 give the sum 12, 3 hits, smallest -2 and largest 9.
  if (++line.hits == 1) {
    line.smallest = line.largest = value;
    return;
  }
  if (value < line.smallest) line.smallest = value;
  if (!(value < line.largest)) line.largest = value;
}

void printLine(PrintStatements& out, std::string_view head, const SubtotalLine& line) {
  out.text(head);
  out.formatted(kValueFormat, {line.sum});
  out.tab(kHitsPosition);
  out.formatted(kHitsFormat, {static_cast<double>(line.hits)});
  out.tab(kMinimumPosition);
  out.formatted(kValueFormat, {line.smallest});
  out.tab(kMaximumPosition);
  out.formatted(kValueFormat, {line.largest});
  out.newLine();
}

void printSection(const ReportRun& run, PrintStatements& out) {
  out.text(run.title);
  out.newLine();
  out.newLine();
  out.text(kSubtotals);
  out.tab(kHitsPosition);
  out.text(kHits);
  out.tab(kMinimumPosition);
  out.text(kMinimum);
  out.tab(kMaximumPosition);
  out.text(kMaximum);
  out.newLine();
  out.newLine();
  const std::vector<std::string>& categories = run.design.subtotals.categories;
  for (size_t j = 0; j < categories.size(); ++j) {
    printLine(
        out,
        std::string(kCategory) + fittedText(categories[j], kCategoryWidth) + std::string(kEquals),
        run.subtotals.categories[j]);
  }
  printLine(out, kAllOthers, run.subtotals.others);
  out.newLine();
}

// A question on the bottom row, answered with a line.
std::string askOnBottomRow(std::string_view question) {
  Console& c = console();
  c.moveCursor(kRows - 1, 0);
  c.clearToLineEnd();
  c.printNormal(question);
  return c.readLineInput();
}

void printLongest(const ReportRun& run, PrintStatements& out) {
  FieldTable lengths;
  // The lengths are turned into text because printFieldList takes a table of texts.
  for (int32_t length : run.longest) lengths.push_back(numberText(length));
  out.text(std::string(kLongestOf) + run.session.job.inputFile + "   " + run.session.job.mergeFile);
  out.newLine();
  printFieldList(out, lengths);
}

bool isP(const std::string& answer) { return toUpper(answer) == "P"; }

}  // namespace

void askSubtotalCategories(const ReportSession& session, ReportDesign& design,
                           const FieldTable& list) {
  Console& c = console();
  c.clearScreen();
  printFieldList(c.screen(), list);
  SubtotalDesign& subtotals = design.subtotals;
  // The lower bound 1 matters: addToSubtotals subtracts one from this number to index the record.
  subtotals.categoryField = askNumberInRange(kAskCategoryField, 1, session.fieldCount);
  c.clearScreen();
  c.screen().text(kUpTo20);
  c.screen().newLine();
  subtotals.categories = askCategories();
  const bool onScreen =
      design.kind == ReportKind::QuickScreen || (design.designed() && design.designedDevice == 'S');
  // Without a screen listing there is nothing to scroll, so the question is left out and scrolling
  // keeps its value.
  if (!onScreen) return;
  c.promptBar();
  printInBar(kAskScrolling);
  const int key = c.readKey();
  // An extended key can have the same code as a letter, so it is ruled out before the code is
  // compared.
  subtotals.scrolling = !c.lastKeyExtended() && (key == 'S' || key == 's');
}

void addToSubtotals(const SubtotalDesign& design, const Record& record, SubtotalSums& sums) {
  const double value = valueOfText(record[static_cast<size_t>(design.subtotalledField - 1)]);
  const std::string category = toUpper(record[static_cast<size_t>(design.categoryField - 1)]);
  bool matched = false;
  // The search goes on after a match: a category entered twice gets the value in both entries. The
  // other line takes only records that match no category, and the whole text must agree, not just
  // its beginning.
  for (size_t j = 0; j < design.categories.size(); ++j) {
    if (design.categories[j] != category) continue;
    add(sums.categories[j], value);
    matched = true;
  }
  if (!matched) add(sums.others, value);
}

void printSubtotalSection(ReportRun& run) {
  Console& c = console();
  if (run.toDisk()) {
    printSection(run, *run.out);
    return;
  }
  std::string answer = askOnBottomRow(kAskSubtotals);
  if (run.toPrinter) {
    // The question comes again before each copy, and its answer decides
    // the next: P one more, anything else the end of the copies.
    printSection(run, *run.out);
    // The answer given before the first copy already counts: P, P and RETURN print three copies.
    // The printer job is closed before the question, so each further copy is a job of its own. An
    // S as the last answer adds the longest-data list after the last copy.
    while (isP(answer)) {
      closePrinterJob();
      answer = askUntilPrinterReady([] { return askOnBottomRow(kAskSubtotals); });
      printSection(run, c.printer());
    }
    if (toUpper(answer) == "S") printLongest(run, c.printer());
    return;
  }
  c.clearScreen();
  printSection(run, c.screen());
  // A copy on the printer is asked for, never needed: on a printer that is
  // not ready none is printed and the question comes again, so the report
  // can still end.
  while (isP(askOnBottomRow(kAskPrinter))) {
    printerQuestionAnswer(askOnBottomRow(kAskSubtotals));
    if (!printerReadyOrSaySo()) continue;
    printSection(run, c.printer());
    closePrinterJob();
  }
  // On the screen the longest-data list has a question of its own, asked once the printer copies
  // are done.
  if (toUpper(askLine(kAskLongest)) == "S") {
    c.clearScreen();
    printLongest(run, c.screen());
  }
}

}  // namespace korvinex::korvine6
