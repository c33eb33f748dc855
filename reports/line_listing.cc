/*
 * Prints reports in columns: a title and headings, one line per record, and totals at the end. The
 * calls have a fixed order: set-up, then the start with the first headings, then for each record
 * the check for a full screen or page followed by the record itself, and the totals line last.
 * They share the run, where the line and record counts decide when to pause or turn the page and
 * the sums grow with each record. Headings, record lines and totals compute their column positions
 * separately, so a change of width must be made in all three.
 */
#include "reports/line_listing.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "common/answers.h"
#include "common/charset.h"
#include "common/console.h"
#include "common/format.h"
#include "common/number_text.h"
#include "common/printed_page.h"
#include "common/text_order.h"
#include "reports/printer_ready.h"
#include "reports/subtotals.h"

namespace korvinex::korvine6 {

namespace {

constexpr std::string_view kAskPaperWidth = "Paper WIDTH? 8, 11, OR 14 INCH    ---------===>";
constexpr std::string_view kAskCharacters =
    "# of characters across the page printer is set for ===>";
constexpr std::string_view kCharactersRefused = "SORRY... MUST BE BETWEEN 40 AND 256";
constexpr std::string_view kScreenTitle = "REPORT TITLE: ";
constexpr std::string_view kPrinterTitle = "REPORT TITLE:";
constexpr std::string_view kPrinterOn = "Turn PRINTER ON, position paper & hit RETURN -===>";
constexpr std::string_view kNewPage =
    "Insert new page in printer and touch <RETURN> --------- ===>";
constexpr std::string_view kScreenPause =
    "RETURN=Continue END=Stop output  P=Previous screen---===>";
constexpr std::string_view kNextScreen = "Touch any key for next screen...";
constexpr std::string_view kPreviousScreen = "P=Previous Screen or Any key....";
constexpr std::string_view kPage = "Page ";
constexpr std::string_view kTitlePage = " - Page ";

constexpr int kFewestCharacters = 40;
constexpr int kMostCharacters = 256;
constexpr int kRecordNumberWidth = 6;  // "#####" and a blank
constexpr int kPagePosition = 60;
constexpr int kScreenRecords = 20;
constexpr int kShortPage = 51;
constexpr int kShortPageLines = 40;
constexpr int kLongPage = 66;
constexpr int kLongPageLines = 54;

// Number formats by decimal places 0..4; places not set print as 2.
constexpr std::array<std::string_view, 5> kDesignedNumbers = {
    "############", "##########.#", "#########.##", "#########.###", "########.####"};
constexpr std::array<std::string_view, 5> kQuickNumbers = {
    "#######################", "#####################.#", "####################.##",
    "###################.###", "##################.####"};
constexpr std::string_view kWideNumber = "###########################.##";
constexpr std::string_view kRecordNumber = "#####";
constexpr size_t kNarrowColumn = 23;
constexpr size_t kWideColumn = 30;
constexpr int kDesignedNumberColumn = 12;

// Wide quick columns use two decimals whatever the places say. Otherwise places from 0 to 4 pick
// the format, and a value outside that range falls back to two decimals.
std::string_view numberFormat(const ReportRun& run, int places) {
  if (run.design.quick() && run.wideColumns) return kWideNumber;
  const auto& formats = run.design.quick() ? kQuickNumbers : kDesignedNumbers;
  return formats[places >= 0 && places <= 4 ? static_cast<size_t>(places) : 2];
}

size_t quickColumn(const ReportRun& run) { return run.wideColumns ? kWideColumn : kNarrowColumn; }

void appendNumber(std::string& line, std::string_view format, double value) {
  const FormatValue values[] = {value};
  appendFormatted(line, format, values, FormatTarget::Display);
}

// Pauses apply only when the lines really go to the screen: not for a report sent to disk, nor
// when the subtotals are set to scroll.
bool screenPaging(const ReportRun& run) {
  const ReportDesign& d = run.design;
  const bool onScreen =
      d.kind == ReportKind::QuickScreen || (d.designed() && d.designedDevice == 'S');
  return onScreen && !run.toDisk() && !d.subtotals.scrolling;
}

// The heading of a numeric item ends where its column ends. It is aligned
// as it is printed, so that the design keeps the heading as it was given,
// for a stored format.
std::string printedHeading(const ReportRun& run, const ReportItem& item) {
  std::string heading = item.heading;
  if (!item.numeric()) return heading;
  const size_t column = run.design.quick() ? quickColumn(run) : kDesignedNumberColumn;
  // Trailing blanks go first, or they would keep the text away from the right edge. A heading of
  // nothing but blanks becomes empty, because the search result wraps round to length 0.
  heading.resize(heading.find_last_not_of(' ') + 1);
  // The width is measured in screen cells and not in bytes. "TOTAL" in a column of 12 gets 7
  // blanks in front.
  const size_t cells = displayWidth(heading);
  if (!heading.empty() && cells < column) heading.insert(0, column - cells, ' ');
  return heading;
}

// Prints the page line and the column headings. The margin matches the six positions that the
// record number takes in each record line, so that headings stand over their columns.
void printHeadings(ReportRun& run) {
  PrintStatements& out = *run.out;
  const ReportDesign& d = run.design;
  const std::string margin(d.printsRecordNumbers() ? kRecordNumberWidth : 0, ' ');
  ++run.page;
  out.text(margin);
  if (!run.title.empty()) {
    out.text(run.title);
    out.text(kTitlePage);
  } else {
    out.tab(kPagePosition);
    out.text(kPage);
  }
  out.number(run.page, AfterNumber::LastItem);
  out.newLine();
  out.newLine();
  std::string line = margin;
  for (const ReportItem& item : d.items) {
    appendFittedText(line, printedHeading(run, item),
                     d.quick() ? quickColumn(run) : static_cast<size_t>(item.width));
    line += ' ';
  }
  out.text(line);
  out.newLine();
  out.newLine();
  // The four lines are the page line, an empty one, the headings and another empty one. They count
  // towards the full page.
  run.pageLines += 4;
}

std::string askTitle(std::string_view prompt) {
  Console& c = console();
  c.screen().text(prompt);
  std::string title = c.readLineInput();
  c.screen().newLine();
  return title;
}

// The screen saved before the last one, or a blank screen at the first pause.
void showSaved(const std::string& screen, std::string_view message) {
  Console& c = console();
  // An empty string means that no earlier screen was saved.
  if (screen.empty()) {
    c.clearScreen();
  } else {
    c.restoreScreen(screen);
  }
  c.moveCursor(kRows - 1, 0);
  c.clearToLineEnd();
  c.printNormal(message);
}

// The pause after a full screen: false when END stops the report.
bool pauseScreen(ReportRun& run) {
  Console& c = console();
  // The older screen is moved out before the current one is saved, so two screens are kept. The
  // save also comes before the question is written, which keeps the question out of the saved
  // picture.
  run.savedScreens[0] = std::move(run.savedScreens[1]);
  run.savedScreens[1] = c.saveScreen();
  c.moveCursor(kRows - 1, 0);
  c.clearToLineEnd();
  c.printNormal(kScreenPause);
  const std::string answer = toUpper(c.readLineInput());
  if (answer == "END") return false;
  if (answer == "P") {
    // P shows the screen before, any key brings back the last one, and P there goes round again.
    // Another key lets the report go on.
    for (;;) {
      showSaved(run.savedScreens[0], kNextScreen);
      c.readKey();
      showSaved(run.savedScreens[1], kPreviousScreen);
      const int key = c.readKey();
      // An extended key ends the review even if its code happens to equal that of the letter P.
      if (c.lastKeyExtended() || (key != 'P' && key != 'p')) break;
    }
  }
  return true;
}

// A page of 51 lines (11-inch paper) is full at 40 printed lines, one of 66
// at 54: the rest is the margin the feed to the next page passes over.
bool pageComplete(const ReportRun& run) {
  return run.pageLines >= (run.design.pageLength == kShortPage ? kShortPageLines : kLongPageLines);
}

}  // namespace

// The paper answer sets the page length for each kind, the number of columns for the quick printer
// report, and the line width for designed reports.
void askPaperWidth(ReportDesign& design) {
  Console& c = console();
  int32_t inches = 0;
  for (;;) {
    inches = wholeNumber(askLine(kAskPaperWidth));
    if (inches == 8 || inches == 11 || inches == 14) break;
    c.beep();
  }
  // Paper of 11 inches has pages of 51 lines; 8 and 14 inches both use 66.
  design.pageLength = inches == 11 ? kShortPage : kLongPage;
  if (design.kind == ReportKind::QuickPrinter)
    design.columnsByPaper = inches == 8 ? 3 : inches == 11 ? 4 : 5;
  if (!design.designed()) return;
  for (;;) {
    const int32_t across = wholeNumber(askLine(kAskCharacters));
    if (across >= kFewestCharacters && across <= kMostCharacters) {
      // The record number takes six positions off the width offered to the items: 80 characters
      // leave 74.
      design.printerWidth = across - (design.printsRecordNumbers() ? kRecordNumberWidth : 0);
      return;
    }
    refuseBlinkingWithPause(kCharactersRefused);
  }
}

void setUpLineListing(ReportRun& run) {
  Console& c = console();
  const ReportDesign& d = run.design;
  const int columns = d.columnsByPaper;
  // Wider columns are used when a quick printer report has fewer items than the paper takes. On
  // 11-inch paper, which takes 4 columns, 3 items get columns of 30 instead of 23.
  run.wideColumns = d.kind == ReportKind::QuickPrinter && columns >= 3 && columns <= 5 &&
                    static_cast<int>(d.items.size()) < columns;
  if (d.kind == ReportKind::QuickScreen) return;
  // A designed report for the screen needs a title but no paper or printer questions, even when it
  // is written to disk.
  if (d.designed() && d.designedDevice == 'S') {
    run.title = askTitle(kScreenTitle);
    return;
  }
  if (!run.toDisk()) {
    run.pauseForPaper = askPaperPause();
    askUntilPrinterReady([] { return askLine(kPrinterOn); });
    run.toPrinter = true;
  }
  c.clearScreen();
  run.title = askTitle(kPrinterTitle);
}

void startLineListing(ReportRun& run) {
  Console& c = console();
  if (run.design.kind == ReportKind::QuickScreen) {
    if (!run.toDisk()) c.clearScreen();
    return;
  }
  // The screen is cleared when the lines go there, and left alone when they go to the printer or a
  // file.
  if (!run.toDisk() && !run.toPrinter) c.clearScreen();
  printHeadings(run);
}

// Runs before a record and not after it, so that a pause or a new page comes only when there is
// another record to print. False means that END was answered.
bool beforeListingRecord(ReportRun& run) {
  Console& c = console();
  if (screenPaging(run) && run.screenRecords == kScreenRecords) {
    if (!pauseScreen(run)) return false;
    run.screenRecords = 0;
    c.clearScreen();
    // A quick screen report has no headings, so it goes on with records alone.
    if (run.design.designed()) printHeadings(run);
  }
  // With 4 heading lines, a page of 51 is full after 36 single-spaced records or 18 double-spaced
  // ones, at 40 lines; one of 66 holds 50 or 25.
  if (run.toPrinter && pageComplete(run)) {
    // Ending the page needs the count of lines printed, so the count is set to 0 afterwards, and
    // the headings then start it again at 4.
    endPrintedPage(*run.out, run.pageLines, run.design.pageLength);
    run.pageLines = 0;
    if (run.pauseForPaper) {
      askUntilPrinterReady([] { return askLine(kNewPage); });
    }
    printHeadings(run);
  }
  return true;
}

std::string listingLine(const ReportRun& run, const Record& record) {
  const ReportDesign& d = run.design;
  std::string line;
  if (d.printsRecordNumbers()) {
    // Five positions and a blank make up the same six-position margin that the headings leave
    // free.
    appendNumber(line, kRecordNumber, run.recordNumber);
    line += ' ';
  }
  for (size_t k = 0; k < d.items.size(); ++k) {
    const ReportItem& item = d.items[k];
    // The blank stands between items, while the headings put one after each. Both give the same
    // column starts.
    if (k > 0) line += ' ';
    const std::string& field = record[static_cast<size_t>(item.field - 1)];
    if (item.numeric()) {
      appendNumber(line, numberFormat(run, d.placesOf(item.field)), valueOfText(field));
    } else {
      appendFittedText(line, field, d.quick() ? quickColumn(run) : static_cast<size_t>(item.width));
    }
  }
  return line;
}

// The totals are indexed by item position, so they must have an entry for each item before the
// first record is printed.
void printListingRecord(ReportRun& run, const Record& record) {
  PrintStatements& out = *run.out;
  out.text(listingLine(run, record));
  out.newLine();
  ++run.pageLines;
  ++run.screenRecords;
  if (run.design.designed() && run.design.spacing == 'D') {
    out.newLine();
    // The empty line of double spacing uses paper too and must count, or the page would run past
    // its limit.
    ++run.pageLines;
  }
  const std::vector<ReportItem>& items = run.design.items;
  for (size_t k = 0; k < items.size(); ++k) {
    // Only items marked N are summed; a J item is aligned as a number but has no total.
    if (items[k].qualifier != 'N') continue;
    run.totals[k] += valueOfText(record[static_cast<size_t>(items[k].field - 1)]);
    run.totalPlaces[k] = run.design.placesOf(items[k].field);
  }
  // Subtotals are gathered with each record and printed after the totals line.
  if (run.design.subtotals.on) addToSubtotals(run.design.subtotals, record, run.subtotals);
}

// Puts each total under its column. Quick reports jump to the column by tab and skip the other
// items, while designed reports fill them with blanks, because there the widths differ from item
// to item.
void printTotalsLine(ReportRun& run) {
  PrintStatements& out = *run.out;
  const ReportDesign& d = run.design;
  bool anyNumeric = false;
  for (const ReportItem& item : d.items) anyNumeric = anyNumeric || item.numeric();
  const int margin = d.printsRecordNumbers() ? kRecordNumberWidth : 0;
  std::string line(anyNumeric ? static_cast<size_t>(margin) : 0, ' ');
  out.text(line);
  for (size_t k = 0; k < d.items.size(); ++k) {
    const ReportItem& item = d.items[k];
    line.clear();
    if (d.quick()) {
      if (item.qualifier != 'N') continue;
      // Tab positions count from 1. With record numbers and narrow columns the third item (k = 2)
      // is at 1 + 6 + 2 * 24 = 55, where its column starts in the record lines.
      out.tab(1 + margin + static_cast<int>(k * (quickColumn(run) + 1)));
      appendNumber(line, numberFormat(run, run.totalPlaces[k]), run.totals[k]);
    } else if (item.qualifier == 'N') {
      appendNumber(line, numberFormat(run, run.totalPlaces[k]), run.totals[k]);
      line += ' ';
    } else {
      // A number of 3 or 4 places is a column wider than the item's 12.
      const size_t width = item.numeric() ? numberFormat(run, d.placesOf(item.field)).size()
                                          : static_cast<size_t>(item.width);
      line.assign(width + 1, ' ');
    }
    out.text(line);
  }
  out.newLine();
  if (d.subtotals.on) printSubtotalSection(run);
}

}  // namespace korvinex::korvine6
