#include "reports/tabular_block.h"

#include <algorithm>
#include <string_view>

#include "common/answers.h"
#include "common/console.h"
#include "common/errors.h"
#include "common/format.h"
#include "common/printed_page.h"
#include "common/printer.h"
#include "common/record_file.h"
#include "common/work_files.h"
#include "reports/printer_ready.h"
#include "reports/report_engine.h"

namespace korvinex::korvine6 {

namespace {

constexpr std::string_view kAskWidth = "80 or 132 character wide output? ====>";
constexpr std::string_view kAskTitle = "Report Title: ";
constexpr std::string_view kAdjustPaper = "TURN PRINTER AND/OR ADJUST PAPER  ---------===>";
constexpr std::string_view kEscAborts = "ESC WILL ABORT PRINT PROCESS";
constexpr std::string_view kAborted = "PRINT ABORTED .... Wait for printer buffer to empty...";
constexpr std::string_view kFirstPage = " - Page ";
constexpr std::string_view kLaterPage = "  - Page ";

constexpr size_t kCellWidth = 26;
constexpr int kPageLines = 52;  // the head and the table lines of a page
constexpr int kPageLength = 66;
constexpr int kNarrowItems = 3;
constexpr int kWideItems = 5;
constexpr int kPromptRow = 23;

// One printed page after another, each under its head.
struct BlockPages {
  PrintStatements& out;
  std::string title;
  std::string headingLine;
  int page = 0;
  int lines = 0;

  void head() {
    ++page;
    out.text(title);
    out.text(page == 1 ? kFirstPage : kLaterPage);
    out.number(page, AfterNumber::LastItem);
    out.newLine();
    out.newLine();
    out.text(headingLine);
    out.newLine();
    out.newLine();
    lines = 4;
  }
  void fillPage() {
    endPrintedPage(out, lines, kPageLength);
    lines = kPageLength;
  }
  void print(const std::string& row) {
    out.text(row);
    out.newLine();
    if (++lines == kPageLines) {
      fillPage();
      head();
    }
  }
};

// A message on the prompt line while the blocks print. Unlike a question's
// bar it keeps the keys typed meanwhile: one of them may be the ESC that
// stops the printing.
void showOnPromptLine(std::string_view message) {
  Console& c = console();
  c.moveCursor(kPromptRow, 0);
  c.printAttr(fittedText(message, kColumns - 1), c.barAttribute());
  c.clearBelow();
}

// The next block's lines up to the empty line that ends it, into the first
// COUNT strings of LINES (kept from block to block); false at the end of
// the file with nothing read.
bool readBlock(int channel, std::vector<std::string>& lines, size_t& count) {
  count = 0;
  for (;;) {
    if (count == lines.size()) lines.emplace_back();
    try {
      readLine(channel, lines[count]);
    } catch (const EndOfFile&) {
      return count > 0;
    }
    if (lines[count].empty()) return true;
    ++count;
  }
}

}  // namespace

void askBlockWidth(ReportDesign& design) {
  Console& c = console();
  for (;;) {
    const std::string answer = askLine(kAskWidth);
    if (answer == "80" || answer == "132") {
      design.blockItems = answer == "80" ? kNarrowItems : kWideItems;
      return;
    }
    c.beep();
    c.clearScreen();
  }
}

void layOutBlock(std::span<const std::string> lines, size_t columns, BlockTable& table) {
  table.further.resize(columns);
  for (auto& cells : table.further) cells.clear();
  if (table.rows.empty()) table.rows.emplace_back();
  std::string& first = table.rows[0];
  first.clear();
  // Each line belongs to a column: a first line (":") to the next one, a
  // further line to the column of the line before it.
  size_t column = 0;
  for (const std::string& line : lines) {
    if (!line.empty() && line[0] == ':') {
      appendFittedText(first, line, kCellWidth);
      ++column;
    } else if (column >= 1 && column <= columns) {
      table.further[column - 1].push_back(line);
    }
  }
  size_t deepest = 0;
  for (const auto& cells : table.further) deepest = std::max(deepest, cells.size());
  table.rowCount = deepest == 0 ? 1 : deepest + 2;  // the last of them blank
  if (table.rows.size() < table.rowCount) table.rows.resize(table.rowCount);
  for (size_t r = 1; r < table.rowCount; ++r) {
    std::string& row = table.rows[r];
    row.clear();
    for (const auto& cells : table.further)
      appendFittedText(row, r - 1 < cells.size() ? cells[r - 1] : std::string_view(), kCellWidth);
  }
}

void printBlockReport(const std::vector<std::string>& headings) {
  Console& c = console();
  PaperPauses pauses;
  c.clearScreen();
  const std::string title = askLine(kAskTitle);
  c.clearScreen();
  askUntilPrinterReady([] { return askLine(kAdjustPaper); });
  BlockPages pages{c.printer(), title, std::string()};
  for (const std::string& heading : headings)
    appendFittedText(pages.headingLine, heading, kCellWidth);
  showOnPromptLine(kEscAborts);
  pages.head();

  const int channel = takeChannel();
  openFile(channel, kBlockReportFile, 0, 26);
  setEndHandler(channel);
  std::vector<std::string> lines;
  size_t count = 0;
  BlockTable table;
  bool aborted = false;
  while (!aborted && readBlock(channel, lines, count)) {
    aborted = escapeTyped();
    layOutBlock(std::span(lines).first(count), headings.size(), table);
    for (size_t r = 0; r < table.rowCount; ++r) pages.print(table.rows[r]);
  }
  if (aborted) showOnPromptLine(kAborted);
  deleteFile(channel);
  pages.fillPage();
  closePrinterJob();
  // The message stays while the printer takes the rest of the page.
  if (aborted) c.delayMs(kMessagePauseMs);
}

}  // namespace korvinex::korvine6
