/*
 * Drives the print statements through a scripted console and checks where the characters land.
 * Screen cases read the cells and cursor back from the model, while printer and file cases close
 * the job or channel first and then compare the bytes on disk. Columns are checked both directly
 * through column() and indirectly through the number of blanks a TAB produces. The last case
 * repeats the column checks in utf-8, where bytes, characters and cells differ in number.
 */
#include "common/print_statements.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/charset.h"
#include "common/console.h"
#include "common/printer.h"
#include "common/record_file.h"
#include "common/testing/console_cases.h"
#include "common/testing/scripted_console.h"
#include "common/testing/test_support.h"

namespace korvinex {
namespace {

using testing::ScriptedConsole;
using testing::testConsole;

TEST(ConsolePrint, TeletypeKeepsAttributesWrapsAndScrolls) {
  ScriptedConsole s("", testConsole());
  Console& c = s.console();
  c.clearScreen();
  c.promptBar();
  c.screen().text("ON THE BAR");
  EXPECT_EQ(s.console().model().at(23, 0).attribute, 0x70);
  EXPECT_EQ(s.console().model().at(23, 0).character, 'O');

  c.clearScreen();
  // MARK on row 1 is a witness for the later scroll: a single scroll must bring it to row 0.
  c.moveCursor(1, 0);
  c.printNormal("MARK");
  c.moveCursor(5, 0);
  // Eighty of the 85 letters fill row 5 and five wrap to row 6, so the next column is 6 and the
  // cursor value, row times 256 plus column, is 1541.
  c.screen().text(std::string(85, 'w'));
  EXPECT_EQ(s.wholeRow(6).substr(0, 6), "wwwww ");
  EXPECT_EQ(c.screen().column(), 6);
  EXPECT_EQ(c.getCursor(), 6 * 256 + 5);

  c.moveCursor(24, 0);
  c.screen().text("LAST");
  c.screen().newLine();  // scrolls: every row one up
  EXPECT_EQ(s.wholeRow(0).substr(0, 4), "MARK");
  EXPECT_EQ(s.wholeRow(23).substr(0, 4), "LAST");
  EXPECT_EQ(s.wholeRow(24), std::string(80, ' '));
  EXPECT_EQ(c.getCursor(), 24 * 256);
  EXPECT_EQ(c.screen().column(), 1);

  // Columns 75 to 79 take "12345"; the "6" wraps, which moves that row up to 23 and starts row 24
  // again.
  c.moveCursor(24, 75);  // a wrap at column 80 on the last row scrolls too
  c.screen().text("123456");
  EXPECT_EQ(s.wholeRow(23).substr(75), "12345");
  EXPECT_EQ(s.wholeRow(24).substr(0, 1), "6");
}

TEST(ConsolePrint, TabNumbersAndFormats) {
  ScriptedConsole s("", testConsole());
  Console& c = s.console();
  c.clearScreen();
  PrintStatements& p = c.screen();
  p.text("AB");
  p.tab(10);
  p.text("C");
  EXPECT_EQ(s.console().model().at(0, 9).character, 'C');
  EXPECT_EQ(p.column(), 11);
  p.tab(5);  // passed: a new line first
  p.text("D");
  EXPECT_EQ(s.console().model().at(1, 4).character, 'D');
  p.newLine();
  // The 5 takes three cells with its blanks and -2.5 takes four, having a minus sign in place of
  // the leading blank and nothing after it. The bar is therefore the eighth character.
  p.number(5, AfterNumber::MoreItems);
  p.number(-2.5, AfterNumber::LastItem);
  p.text("|");
  EXPECT_EQ(s.wholeRow(2).substr(0, 9), " 5 -2.5| ");
  p.newLine();
  p.formatted("##.# &", {3.14159, std::string("PI")});
  EXPECT_EQ(s.wholeRow(3).substr(0, 8), " 3.1 PI ");
  c.moveCursor(7, 30);
  EXPECT_EQ(p.column(), 31);  // the screen's count follows the cursor
}

TEST(ConsolePrint, PrinterAndFileHaveTheirOwnColumnsAndCrLf) {
  testing::ScratchDirectory dir;
  // Set before anything is printed, because the destination is looked up when the first write
  // opens the job.
  setenv("KORVINEX_PRINTER", "out.prn", 1);
  {
    ScriptedConsole s("", testConsole());
    Console& c = s.console();
    c.screen().text("SCREEN");
    c.printer().text("AB");
    // "AB" leaves column 3, so TAB adds three blanks; the fourth blank in the expected file is the
    // leading one of the number.
    c.printer().tab(6);
    c.printer().number(12, AfterNumber::LastItem);
    c.printer().newLine();
    c.printer().text("X");
    EXPECT_EQ(c.printer().column(), 2);
    // Short output stays gathered in memory until the job closes, so the file can be compared only
    // after this.
    closePrinterJob();

    createFile(3, "REPORT.TXT", 0, 4);
    PrintStatements& f = c.file(3);
    f.text("NAME");
    // Three blanks lead from column 5 to 8, and the three-wide field adds two more before the 7.
    f.tab(8);
    f.formatted("###", {7.0});
    f.newLine();
    EXPECT_EQ(f.column(), 1);
    // Six letters were put on the screen, and neither the printer nor the file output has moved
    // that count.
    EXPECT_EQ(c.screen().column(), 7);
    closeFile(3);
  }
  unsetenv("KORVINEX_PRINTER");
  EXPECT_EQ(testing::readHostFile("out.prn"), "AB    12\r\nX");
  EXPECT_EQ(testing::readHostFile("REPORT.TXT"), "NAME     7\r\n");
}

// A job cut short mid-line (ESC during a report) must not push the next job
// or the next file on the same channel to the right.
TEST(ConsolePrint, EachPrintJobAndEachFileStartsAtColumnOne) {
  testing::ScratchDirectory dir;
  setenv("KORVINEX_PRINTER", "out.prn", 1);
  {
    ScriptedConsole s("", testConsole());
    Console& c = s.console();
    c.printer().text("ABORTED");
    closePrinterJob();
    // The first job stopped at column 8. If that count survived, this TAB would send a line end
    // before its two blanks, and the expected bytes would not match.
    c.printer().tab(3);
    c.printer().text("X");
    c.printer().newLine();
    closePrinterJob();

    createFile(3, "ONE.TXT", 0, 4);
    c.file(3).text("HALF A LINE");
    closeFile(3);
    createFile(3, "TWO.TXT", 0, 4);
    // The first file ended at column 12 on the same channel and through the same console, so only
    // the new opening can bring the count back to 1.
    EXPECT_EQ(c.file(3).column(), 1);
    c.file(3).tab(3);
    c.file(3).text("Y");
    closeFile(3);
  }
  unsetenv("KORVINEX_PRINTER");
  EXPECT_EQ(testing::readHostFile("out.prn"), "ABORTED  X\r\n");
  EXPECT_EQ(testing::readHostFile("TWO.TXT"), "  Y");
}

// --- Characters of utf-8 ----------------------------------------------------------

using testing::CharsetInUse;

TEST(ConsoleCharacters, PrinterAndFileColumnsCountCells) {
  // Has to be in force while printing, since text() asks for the charset on each call to choose
  // how it counts.
  CharsetInUse utf8(Charset::Utf8);
  testing::ScratchDirectory dir;
  setenv("KORVINEX_PRINTER", "out.prn", 1);
  {
    ScriptedConsole s("", testConsole());
    Console& c = s.console();
    c.printer().text("\xE4\xB8\xAD\xC3\xA9");  // three cells
    c.printer().text("e\xCC\x81");             // one more
    // Four cells are printed from eight bytes, so the column is 5 and TAB adds two blanks.
    c.printer().tab(7);
    c.printer().text("|\r\n\xE6\x96\x87");
    EXPECT_EQ(c.printer().column(), 3);
    closePrinterJob();

    createFile(3, "REPORT.TXT", 0, 4);
    PrintStatements& f = c.file(3);
    f.formatted("/.../", {std::string("\xE4\xB8\xAD\xE6\x96\x87")});  // 5 wide: one blank
    // The field ends at column 6, so this adds one blank to the one that pads the field, making
    // the two expected before the bar.
    f.tab(7);
    f.text("|");
    f.newLine();
    closeFile(3);
  }
  unsetenv("KORVINEX_PRINTER");
  EXPECT_EQ(testing::readHostFile("out.prn"),
            "\xE4\xB8\xAD\xC3\xA9"
            "e\xCC\x81  |\r\n\xE6\x96\x87");
  EXPECT_EQ(testing::readHostFile("REPORT.TXT"), "\xE4\xB8\xAD\xE6\x96\x87  |\r\n");
}

}  // namespace
}  // namespace korvinex
