#include "common/console.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/printer.h"
#include "common/record_file.h"
#include "common/terminal_script.h"
#include "common/testing/console_cases.h"
#include "common/testing/scripted_console.h"
#include "common/testing/test_support.h"

namespace korvinex {
namespace {

using testing::errorCodeOf;
using testing::paint;
using testing::ScriptedConsole;
using testing::testConsole;

TEST(ConsoleScreen, DrawBoxOfTheWholeScreenLeavesRow24Free) {
  ScriptedConsole s("", testConsole());
  Console& c = s.console();
  c.clearScreen();
  c.moveCursor(10, 10);
  c.drawBox(0, 0, 24, 80, 0x1F);
  EXPECT_EQ(s.console().model().at(0, 0).character, 201);
  EXPECT_EQ(s.console().model().at(0, 79).character, 187);
  EXPECT_EQ(s.console().model().at(23, 0).character, 200);
  EXPECT_EQ(s.console().model().at(23, 79).character, 188);
  EXPECT_EQ(s.console().model().at(0, 40).character, 205);
  EXPECT_EQ(s.console().model().at(23, 40).character, 205);
  EXPECT_EQ(s.console().model().at(12, 0).character, 186);
  EXPECT_EQ(s.console().model().at(12, 79).character, 186);
  EXPECT_EQ(s.console().model().at(0, 40).attribute, 0x1F);
  for (int col = 0; col < kColumns; ++col) {
    EXPECT_EQ(s.console().model().at(24, col).character, ' ');
    EXPECT_EQ(s.console().model().at(24, col).attribute, 7);
  }
  EXPECT_EQ(s.console().model().at(12, 40).character, ' ');  // the inside is untouched
  EXPECT_EQ(c.getCursor(), 10 * 256 + 10);                   // the cursor does not move

  c.setBoxChars(std::string(6, '\xDB'));
  c.drawBox(2, 3, 3, 4, 0x70);
  EXPECT_EQ(s.wholeRow(2).substr(3, 4), std::string(4, '\xDB'));
  EXPECT_EQ(s.wholeRow(3).substr(3, 4), "\xDB  \xDB");
}

TEST(ConsoleScreen, ClearsStopWhereTheyShould) {
  ScriptedConsole s("", testConsole());
  Console& c = s.console();
  paint(s.console().model());
  c.moveCursor(24, 5);
  c.clearBelow();  // on row 24: nothing
  EXPECT_EQ(s.console().model().at(24, 5).character, 'A' + (24 + 5) % 26);
  c.moveCursor(24, 79);
  c.clearToLineEnd();  // at column 79: one cell
  EXPECT_EQ(s.console().model().at(24, 79).character, ' ');
  EXPECT_EQ(s.console().model().at(24, 79).attribute, 7);
  EXPECT_NE(s.console().model().at(24, 78).character, ' ');
  EXPECT_EQ(c.getCursor(), 24 * 256 + 79);
  c.moveCursor(3, 10);
  c.clearBelow();
  EXPECT_NE(s.console().model().at(3, 79).character, ' ');
  EXPECT_EQ(s.console().model().at(4, 0).character, ' ');
  c.clearScreen();
  EXPECT_EQ(c.getCursor(), 0);
  EXPECT_EQ(s.console().model().at(3, 0).character, ' ');
}

TEST(ConsoleScreen, PrintAttrWritesControlCharactersAsTheyAre) {
  ScriptedConsole s("", testConsole());
  Console& c = s.console();
  c.moveCursor(5, 70);
  c.printAttr("A\r\n\x07Z", 0x4E);
  EXPECT_EQ(s.console().model().at(5, 71).character, '\r');
  EXPECT_EQ(s.console().model().at(5, 72).character, '\n');
  EXPECT_EQ(s.console().model().at(5, 74).character, 'Z');
  EXPECT_EQ(s.console().model().at(5, 74).attribute, 0x4E);
  EXPECT_EQ(c.getCursor(), 5 * 256 + 75);
  EXPECT_EQ(s.bells(), 0);
  c.printBlink("B");
  EXPECT_EQ(s.console().model().at(5, 75).attribute, 0x87);
}

TEST(ConsoleScreen, CenterText) {
  struct Case {
    std::string text, fill;
    int width;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {std::string(56, 'x'), "*", 79,
       std::string(12, '*') + std::string(56, 'x') + std::string(11, '*')},
      {"AB", "-=", 7, "-=-AB-="},
      {"ABCDEFGH", " ", 5, "BCDEF"},  // excess 3: one from the left, two from the right
      {"ABCD", " ", 4, "ABCD"},
      {"", ".", 3, "..."},
  };
  for (const Case& k : cases)
    EXPECT_EQ(Console::centerText(k.text, k.fill, k.width), k.expected) << k.text;
}

TEST(ConsoleScreen, MakeAttr) {
  EXPECT_EQ(Console::makeAttr(0, 0, 7, 1), 0x17);
  EXPECT_EQ(Console::makeAttr(1, 1, 7, 0), 0x8F);
  EXPECT_EQ(Console::makeAttr(0, 0, 0, 7), 0x70);
  EXPECT_EQ(Console::makeAttr(0, 1, 15, 9), 0x1F);  // colours taken mod 8
}

TEST(ConsoleScreen, SaveAndRestoreScreen) {
  ScriptedConsole s("", testConsole());
  Console& c = s.console();
  paint(s.console().model());
  std::string saved = c.saveScreen();
  ASSERT_EQ(saved.size(), 4001u);
  EXPECT_EQ(saved[0], 3);
  c.clearScreen();
  EXPECT_EQ(c.restoreScreen(saved), 0);
  EXPECT_EQ(c.saveScreen(), saved);

  c.clearScreen();
  std::string graphics = saved;
  graphics[0] = 0x13;
  EXPECT_EQ(c.restoreScreen(graphics), 0xFF13);
  EXPECT_EQ(s.console().model().at(0, 0).character, ' ');
  std::string mono = saved;
  mono[0] = 7;
  EXPECT_EQ(c.restoreScreen(mono), 0);
  EXPECT_EQ(s.console().model().at(0, 0).character, 'A');
}

// --- Keys -----------------------------------------------------------------------

TEST(ConsoleKeys, RefusedOneKeyAnswerGetsBellAndBackspace) {
  ScriptedConsole s("xY", testConsole());
  Console& c = s.console();
  c.promptBarEsc();
  c.printAttr("ANSWER ===>", c.barAttribute());
  int key;
  while ((key = c.readKeys(1).last) != 'Y') c.beep();
  EXPECT_EQ(s.bells(), 1);
  EXPECT_EQ(s.console().model().at(23, 11).character,
            'Y');  // the accepted key replaced the refused one
  EXPECT_EQ(s.console().model().at(23, 11).attribute, 0x70);  // echoed in the bar's colours
  EXPECT_EQ(c.getCursor(), 23 * 256 + 12);
}

TEST(ConsoleKeys, RefusedKeysThatWereNotEchoedLeaveTheCursorAtTheAnswer) {
  // An arrow, F1, TAB and RETURN refused in turn, then an accepted key.
  ScriptedConsole s(std::string("\x00\x48\x00\x3b\t\rY", 7), testConsole());
  Console& c = s.console();
  c.promptBarEsc();
  c.printAttr("ANSWER ===>", c.barAttribute());
  int key;
  while ((key = c.readKeys(1).last) != 'Y') {
    c.beep();
    EXPECT_EQ(c.getCursor(), 23 * 256 + 11);
  }
  EXPECT_EQ(s.bells(), 4);
  EXPECT_EQ(s.console().model().at(23, 10).character, '>');  // the prompt is whole
  EXPECT_EQ(s.console().model().at(23, 11).character, 'Y');
}

TEST(ConsoleKeys, EscapeAndExtendedKeysAreNeverEchoed) {
  ScriptedConsole s(std::string("\x1b\x00\x48\x00\x3b", 5), testConsole());
  Console& c = s.console();
  c.moveCursor(23, 10);
  Console::Keys keys = c.readKeys(1);
  EXPECT_EQ(keys.last, 27);
  EXPECT_EQ(keys.text, "\x1b");
  EXPECT_EQ(c.readKey(), 0x48);
  EXPECT_TRUE(c.lastKeyExtended());
  keys = c.readKeys(1);
  EXPECT_EQ(keys.last, 0x3B);
  EXPECT_EQ(c.getCursor(), 23 * 256 + 10);
  EXPECT_EQ(s.console().model().at(23, 10).character, ' ');
}

TEST(ConsoleKeys, ReadKeysFlushesTypedAheadKeysFirst) {
  ScriptedConsole s(std::string("\x00\xFE"
                                "A\x00\xFE\x1b"
                                "BC",
                                8),
                    testConsole());
  Console& c = s.console();
  EXPECT_TRUE(c.keyWaiting());
  Console::Keys keys = c.readKeys(2);
  EXPECT_EQ(keys.text, "BC");
  EXPECT_EQ(keys.last, 'C');
}

TEST(ConsoleKeys, CtrlCEndsTheProgramUnlessRefused) {
  {
    ScriptedConsole s("\x03", testConsole());
    EXPECT_THROW(
        {
          try {
            s.console().readKeys(1);
          } catch (const ProgramEnd& e) {
            EXPECT_EQ(e.status, 130);
            throw;
          }
        },
        ProgramEnd);
  }
  {
    ScriptedConsole s(
        "ab\x03"
        "cd\r\x03",
        testConsole());
    Console& c = s.console();
    c.setBreakRefused(true);
    EXPECT_EQ(c.readLineInput(), "ab");  // the break interrupts the line
    EXPECT_TRUE(c.breakPending());
    EXPECT_FALSE(c.breakPending());
    EXPECT_EQ(c.readLineInput(), "cd");
    EXPECT_EQ(c.readKeys(1).last, 3);
    EXPECT_TRUE(c.breakPending());
    markBreak();  // a break while busy interrupts the next question at once
    EXPECT_EQ(c.readLineInput(), "");
    EXPECT_TRUE(c.breakPending());
    c.setBreakRefused(false);
  }
}

TEST(ConsoleKeys, AGuardedBreakAsksTheSameQuestionAgain) {
  ScriptedConsole s(
      "ab\x03"
      "xy\r"
      "cd\r\x03NY\x03\r",
      testConsole());
  Console& c = s.console();
  c.setBreakRefused(true);
  int guarded = 0;
  bool askAgain = true;
  c.setBreakGuard([&] {
    ++guarded;
    c.moveCursor(23, 0);
    c.printNormal("BREAK");
    // The guard's own wait is not guarded: a key is simply read.
    c.readKeys(1);
    return askAgain;
  });
  c.moveCursor(5, 0);
  c.printNormal("NAME ===>");
  const int bells = s.bells();
  // "ab", the break, the guard takes "x": the line starts over with "y".
  EXPECT_EQ(c.readLineInput(), "y");
  EXPECT_EQ(guarded, 1);
  EXPECT_EQ(s.bells(), bells + 1);
  EXPECT_EQ(s.wholeRow(5).substr(0, 11), "NAME ===>y ");
  EXPECT_EQ(s.wholeRow(23).substr(0, 5), "     ");  // the screen as the read found it
  EXPECT_FALSE(c.breakPending());
  EXPECT_EQ(c.readLineInput(), "cd");
  // A one-key question: the key after the guard's is the answer.
  EXPECT_EQ(c.readKeys(1).text, "Y");
  EXPECT_EQ(guarded, 2);
  // A guard that gives the question up ends the read as without one.
  askAgain = false;
  EXPECT_EQ(c.readKeys(1).last, 3);
  EXPECT_FALSE(c.breakPending());
  c.setBreakGuard({});
  c.setBreakRefused(false);
}

TEST(ConsoleKeys, LineInputEditsAndEnds) {
  ScriptedConsole s("ab\bc\x1bxy\xc3\xa9\r", testConsole());
  Console& c = s.console();
  c.promptBarReturn();
  c.printAttr("NAME ===>", c.barAttribute());
  EXPECT_EQ(c.readLineInput(), "xy\x82");
  EXPECT_EQ(s.wholeRow(23).substr(9, 5), "xy\x82  ");
  EXPECT_EQ(s.console().model().at(23, 9).attribute, 0x70);
  EXPECT_EQ(c.getCursor(), 23 * 256 + 12);  // after the text
}

TEST(ConsoleKeys, LineInputTakesBackAnAnswerThatRanIntoTheNextRow) {
  // 40 characters after a prompt of 47 run 7 into row 24; ESC takes them all
  // back, BACKSPACE one across the row end.
  ScriptedConsole s(std::string(40, 'a') + "\x1b" + std::string(34, 'b') + "\b\bQ\r",
                    testConsole());
  Console& c = s.console();
  c.promptBarReturn();
  c.printAttr(std::string(47, '='), c.barAttribute());
  EXPECT_EQ(c.readLineInput(), std::string(32, 'b') + "Q");
  EXPECT_EQ(s.wholeRow(23).substr(47), std::string(32, 'b') + "Q");
  EXPECT_EQ(s.wholeRow(24).find_first_not_of(' '), std::string::npos);  // no leftovers
  EXPECT_EQ(c.getCursor(), 24 * 256 + 0);
}

TEST(ConsoleKeys, LineInputTakesAtMost254Characters) {
  ScriptedConsole s(std::string(300, 'a') + "\r", testConsole());
  Console& c = s.console();
  c.moveCursor(0, 0);
  EXPECT_EQ(c.readLineInput(), std::string(254, 'a'));
  EXPECT_EQ(s.bells(), 46);
}

// An answer never scrolls the screen: its room ends before the last cell,
// and the keys beyond it get the bell.
TEST(ConsoleKeys, LineInputNeverScrollsTheScreen) {
  struct Case {
    int row, column;  // where the answer starts
    size_t taken;
  } cases[] = {
      {23, 47, 112},  // the rest of the bar's row and all but the last cell of row 24
      {24, 10, 69},
      {24, 79, 0},
      {20, 0, 254},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.row * 100 + k.column);
    ScriptedConsole s(std::string(200, 'a') + std::string(100, 'b') + "\r", testConsole());
    Console& c = s.console();
    c.moveCursor(0, 0);
    c.printNormal("TITLE");
    c.moveCursor(k.row, k.column);
    std::string answer = c.readLineInput();
    EXPECT_EQ(answer.size(), k.taken);
    EXPECT_EQ(s.bells(), static_cast<int>(300 - k.taken));
    EXPECT_EQ(s.wholeRow(0).substr(0, 5), "TITLE");
    EXPECT_EQ(c.model().at(24, 79).character, ' ');
  }
}

// On a page drawn anew afterwards, an answer may run past the bottom row as
// under DOS: the screen moves up a row each time the echo fills the bottom
// row, the text above with it; BACKSPACE takes the characters back across
// the rows.
TEST(ConsoleKeys, ALineInputThatScrollsTheScreen) {
  ScriptedConsole s(std::string(200, 'v') + "\b\b" + std::string(60, 'w') + "\r", testConsole());
  Console& c = s.console();
  c.moveCursor(22, 0);
  c.printNormal("ABOVE");
  c.moveCursor(23, 0);
  c.printNormal("NAME   : ");
  EXPECT_EQ(c.readLineInput(LineRoom::ScrollsScreen), std::string(198, 'v') + std::string(56, 'w'));
  EXPECT_EQ(s.bells(), 4);
  // 9 + 254 characters from row 23 fill rows 21 to 23 and 23 cells of row 24.
  EXPECT_EQ(s.row(20), "ABOVE");
  EXPECT_EQ(s.row(21), "NAME   : " + std::string(71, 'v'));
  EXPECT_EQ(s.row(22), std::string(80, 'v'));
  EXPECT_EQ(s.row(23), std::string(47, 'v') + std::string(33, 'w'));
  EXPECT_EQ(s.row(24), std::string(23, 'w'));
  EXPECT_EQ(c.cursorRow(), 24);
  EXPECT_EQ(c.cursorColumn(), 23);
}

// A long answer refused at the bar leaves nothing behind when the bar is
// drawn again for the question (as the main menu asks it), not even in the
// cell after the bar.
TEST(ConsoleKeys, ARefusedLongAnswerLeavesNothing) {
  ScriptedConsole s(std::string(200, '9') + "\r", testConsole());
  Console& c = s.console();
  const std::string prompt = "Field # to base the sort on ------------------===>";
  c.promptBarReturn();
  c.printAttr(prompt, c.barAttribute());
  c.readLineInput();
  c.beep();
  c.promptBarReturn();
  c.printAttr(prompt, c.barAttribute());
  EXPECT_EQ(s.wholeRow(23), prompt + std::string(72 - prompt.size(), ' ') + "+RETURN ");
  EXPECT_EQ(s.wholeRow(24), std::string(80, ' '));
}

TEST(ConsoleKeys, EndOfScriptEndsTheProgramWithStatus3) {
  ScriptedConsole s("A", testConsole());
  Console& c = s.console();
  EXPECT_EQ(c.readKey(), 'A');
  try {
    c.readKey();
    FAIL() << "no end";
  } catch (const ProgramEnd& e) {
    EXPECT_EQ(e.status, 3);
  }
}

// --- Prompt line ------------------------------------------------------------------

TEST(ConsolePromptLine, BarsAndRememberedField) {
  ScriptedConsole s("", testConsole());
  Console& c = s.console();
  c.setBarAttribute(0x17);
  paint(s.console().model());
  c.promptBarEsc();
  EXPECT_EQ(s.wholeRow(23).substr(71, 8), "Esc=Menu");
  for (int col = 0; col < 79; ++col)
    EXPECT_EQ(s.console().model().at(23, col).attribute, 0x17) << col;
  EXPECT_NE(s.console().model().at(23, 79).attribute,
            0x17);  // 79 blanks: the last cell is not the bar's
  EXPECT_EQ(s.wholeRow(24), std::string(80, ' '));
  EXPECT_EQ(c.getCursor(), 23 * 256);

  c.promptBarReturn();
  EXPECT_EQ(s.wholeRow(23).substr(71, 8), " +RETURN");
  c.promptBar();
  EXPECT_EQ(s.wholeRow(23).substr(0, 79), std::string(79, ' '));

  c.printAttr("QUESTION ===>", 0x17);
  c.rememberCursor();
  c.printAttr("ANSWER", 0x17);
  c.moveCursor(24, 0);
  c.printBlink("MESSAGE");
  c.clearBottomLine();
  EXPECT_EQ(s.wholeRow(24), std::string(80, ' '));
  EXPECT_EQ(c.getCursor(), 23 * 256 + 13);
  c.moveCursor(24, 0);
  c.printBlink("MESSAGE");
  c.clearFromRemembered();
  EXPECT_EQ(s.wholeRow(23).substr(0, 13), "QUESTION ===>");
  EXPECT_EQ(s.wholeRow(23).substr(13), std::string(67, ' '));
  EXPECT_EQ(s.console().model().at(23, 13).attribute, 7);
  EXPECT_EQ(s.wholeRow(24), std::string(80, ' '));
}

// A print command for the tests: each job's bytes into job-N.prn, and, when
// the job ends, how many waits the screen log held then into job-N.when.
void makeRecordingCommand() {
  testing::writeHostFile("record-job",
                         "#!/bin/sh\n"
                         "n=$(( $(ls job-*.prn 2>/dev/null | wc -l) + 1 ))\n"
                         "cat > job-$n.prn\n"
                         "grep -c '^=== KTEST' screen.log > job-$n.when || true\n");
  chmod("record-job", 0755);
}

// At a paper pause the printer has everything printed before the question
// waits: the command's job has ended (and the next print is a new job), a
// file has the bytes. Questions without paper pauses, and a key typed ahead
// that the ESC poll reads, leave the job open.
TEST(ConsolePrinter, PaperPausesDeliverBeforeTheQuestionWaits) {
  testing::ScratchDirectory dir;
  makeRecordingCommand();
  setenv("KORVINEX_PRINTER", "|./record-job", 1);
  {
    ScriptedConsole s(std::string("\r\r\x00\xFEx\r\r", 7), testConsole("screen.log"));
    Console& c = s.console();
    {
      PaperPauses pauses;
      c.printer().text("LABEL 1");
      c.printer().newLine();
      c.readLineInput();
      c.printer().text("LABEL 2");
      c.printer().newLine();
      c.readKey();
      c.printer().text("LABEL 3");
      c.printer().newLine();
      EXPECT_TRUE(c.keyWaiting());
      EXPECT_EQ(c.readKey(), 'x');
      EXPECT_TRUE(printerJobOpen());
    }
    c.printer().text("LABEL 4");
    c.printer().newLine();
    c.readLineInput();  // no paper pause: the job goes on
    EXPECT_TRUE(printerJobOpen());
    closePrinterJob();
    c.readLineInput();
  }
  unsetenv("KORVINEX_PRINTER");
  using testing::readHostFile;
  EXPECT_EQ(readHostFile("job-1.prn"), "LABEL 1\r\n");
  EXPECT_EQ(readHostFile("job-1.when"), "0\n");  // before the first question waited
  EXPECT_EQ(readHostFile("job-2.prn"), "LABEL 2\r\n");
  EXPECT_EQ(readHostFile("job-2.when"), "1\n");
  EXPECT_EQ(readHostFile("job-3.prn"), "LABEL 3\r\nLABEL 4\r\n");
  EXPECT_FALSE(std::filesystem::exists("job-4.prn"));

  setenv("KORVINEX_PRINTER", "out.prn", 1);
  {
    ScriptedConsole s("\r", testConsole());
    PaperPauses pauses;
    s.console().printer().text("LABEL 1");
    s.console().readLineInput();
    EXPECT_TRUE(printerJobOpen());
    EXPECT_EQ(readHostFile("out.prn"), "LABEL 1");
    closePrinterJob();
  }
  unsetenv("KORVINEX_PRINTER");
}

// Where Ctrl-C is refused, one pressed while the program waits for a print
// command that does not end stops the wait: the job fails, and the break is
// spent on it.
TEST(ConsolePrinter, ARefusedCtrlCStopsTheWaitForThePrintCommand) {
  testing::ScratchDirectory dir;
  setenv("KORVINEX_PRINTER", "|cat > job.prn; sleep 600", 1);
  {
    ScriptedConsole s(std::string("\x00\xFE\x03", 3), testConsole());
    setBreakRefused(true);
    s.console().printer().text("RECORD 1");
    EXPECT_EQ(errorCodeOf([&] { closePrinterJob(); }), "DW");
    EXPECT_FALSE(s.console().breakPending());
    setBreakRefused(false);
  }
  unsetenv("KORVINEX_PRINTER");
}

TEST(ConsolePrinter, StatusFollowsTheDestination) {
  testing::ScratchDirectory dir;
  ScriptedConsole s("", testConsole());
  Console& c = s.console();
  setenv("KORVINEX_PRINTER", "printer.out", 1);
  EXPECT_TRUE(c.printerReady(0));
  EXPECT_EQ(c.printerStatus(0) & 0x29, 0);
  setenv("KORVINEX_PRINTER", "no-such-directory/printer.out", 1);
  EXPECT_FALSE(c.printerReady(0));
  EXPECT_EQ(c.printerStatus(0) & 0x08, 0x08);  // an I/O error
  unsetenv("KORVINEX_PRINTER");
}

TEST(ConsoleLog, PausesWaitsAndTheEndAreLogged) {
  testing::ScratchDirectory dir;
  {
    ScriptedConsole s("A\r", testConsole("log.txt"));
    Console& c = s.console();
    c.printNormal("HELLO");
    c.delayMs(100);   // short: not logged
    c.delayMs(2000);  // a message that stays: logged
    c.readKey();
    c.readLineInput();
    c.finish(SnapshotReason::End);
    c.finish(SnapshotReason::End);  // once only
  }
  std::string log = testing::readHostFile("log.txt");
  std::vector<std::string> headers;
  size_t at = 0;
  while ((at = log.find("=== ", at)) != std::string::npos) {
    headers.push_back(log.substr(at, log.find('\n', at) - at));
    ++at;
  }
  EXPECT_EQ(headers, (std::vector<std::string>{"=== KTEST pause 1 0,5", "=== KTEST key 2 0,5",
                                               "=== KTEST line 3 0,6", "=== KTEST end 4 0,6"}));
}

}  // namespace
}  // namespace korvinex

// --- Characters of utf-8 ----------------------------------------------------------

namespace korvinex {
namespace {

using testing::CharsetInUse;

TEST(ConsoleCharacters, DataShowsAsItsCharactersAWideOneInTwoCells) {
  CharsetInUse utf8(Charset::Utf8);
  ScriptedConsole s("", testConsole("screen.log"));
  testing::ScratchDirectory dir;
  Console& c = s.console();
  c.clearScreen();
  c.printNormal("Jos\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87|e\xCC\x81|\x82");
  EXPECT_EQ(s.shownRow(0), "José 中文|e\xCC\x81|é");
  EXPECT_EQ(c.model().at(0, 5).character, U'中');
  EXPECT_EQ(c.model().at(0, 6).character, kRightHalf);
  EXPECT_EQ(c.getCursor(), 13);  // the mark takes no cell

  // A wide character does not stand across the row's end; one written over
  // by half loses the other half.
  c.moveCursor(1, 78);
  c.screen().text("a\xE4\xB8\xAD");
  EXPECT_EQ(s.shownRow(1), std::string(78, ' ') + "a");
  EXPECT_EQ(s.shownRow(2), "中");
  c.moveCursor(0, 6);
  c.printNormal("x");
  EXPECT_EQ(s.shownRow(0), "José  x文|e\xCC\x81|é");

  // The columns of the print statements count cells.
  c.moveCursor(3, 0);
  c.screen().text("\xE4\xB8\xAD\xC3\xA9");
  EXPECT_EQ(c.screen().column(), 4);
  c.screen().tab(10);
  c.screen().text("|");
  EXPECT_EQ(c.model().at(3, 9).character, U'|');

  // What is saved comes back whole.
  const std::string saved = c.saveScreen();
  c.clearScreen();
  c.restoreScreen(saved);
  EXPECT_EQ(s.shownRow(0), "José  x文|e\xCC\x81|é");
  EXPECT_EQ(c.model().at(0, 8).character, kRightHalf);
}

TEST(ConsoleCharacters, ATypedCharacterIsStoredAsItsUtf8) {
  CharsetInUse utf8(Charset::Utf8);
  // é and 中 typed, 中 taken back, a PC byte typed, a combining mark typed
  // and taken back, then a character that would not fit the room: the bell.
  ScriptedConsole s("J\xC3\xA9\xE4\xB8\xAD\b\x82x\xCC\x81\b\xE4\xB8\xAD\r", testConsole());
  Console& c = s.console();
  c.clearScreen();
  c.moveCursor(24, 74);
  EXPECT_EQ(c.readLineInput(), "J\xC3\xA9\x82x");
  EXPECT_EQ(s.shownRow(24), std::string(74, ' ') + "Jééx");
  EXPECT_EQ(s.bells(), 1);
  EXPECT_EQ(c.getCursor(), 24 * 256 + 78);
}

TEST(ConsoleCharacters, AnAnswerHoldsAt254BytesOfWholeCharacters) {
  CharsetInUse utf8(Charset::Utf8);
  std::string keys = "a";
  for (int i = 0; i < 130; ++i) keys += "\xC3\xA9";
  ScriptedConsole s(keys + "\r", testConsole());
  Console& c = s.console();
  c.clearScreen();
  std::string expected = "a";
  for (int i = 0; i < 126; ++i) expected += "\xC3\xA9";  // 253 bytes: one more would be 255
  EXPECT_EQ(c.readLineInput(LineRoom::ScrollsScreen), expected);
  EXPECT_EQ(s.bells(), 4);
}

TEST(ConsoleCharacters, AOneKeyAnswerIsTheWholeCharacter) {
  CharsetInUse utf8(Charset::Utf8);
  ScriptedConsole s("\xE4\xB8\xADY", testConsole());
  Console& c = s.console();
  c.clearScreen();
  const Console::Keys wide = c.readKeys(1);
  EXPECT_EQ(wide.text, "\xE4\xB8\xAD");
  EXPECT_EQ(c.getCursor(), 2);
  c.beep();  // refused: the cursor goes back over both cells
  EXPECT_EQ(c.getCursor(), 0);
  EXPECT_EQ(c.readKeys(1).text, "Y");
}

TEST(ConsoleCharacters, TheScreenLogShowsTheCharacters) {
  testing::ScratchDirectory dir;
  {
    CharsetInUse utf8(Charset::Utf8);
    ScriptedConsole s("\r", testConsole("utf8.log"));
    s.console().clearScreen();
    s.console().printNormal("M\xC3\xBCller \xE6\x9D\x8E \x82");
    s.console().readLineInput();
  }
  {
    CharsetInUse dos(Charset::Cp437);
    ScriptedConsole s("\r", testConsole("cp437.log"));
    s.console().clearScreen();
    s.console().printNormal("M\xC3\xBCller \x82");
    s.console().readLineInput();
  }
  EXPECT_NE(testing::readHostFile("utf8.log").find("\nMüller 李 é\n"), std::string::npos);
  EXPECT_NE(testing::readHostFile("cp437.log").find("\nM├╝ller é\n"), std::string::npos);
}

}  // namespace
}  // namespace korvinex
