#include "common/word_wrap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/printer.h"
#include "common/testing/scripted_console.h"

namespace korvinex {
namespace {

using testing::ScriptedConsole;

TEST(WordWrap, PiecesBreakAfterTheLastBlankHyphenOrSlash) {
  struct Case {
    std::string value;
    int room;
    std::vector<std::string> pieces;
  };
  const std::vector<Case> cases = {
      {"", 5, {""}},
      {"ABCDE", 5, {"ABCDE"}},  // fits exactly
      {"ABC DEF", 5, {"ABC ", "DEF"}},
      {"AB CD-EF GH", 6, {"AB CD-", "EF GH"}},  // the rightmost break in the piece
      {"AB CD EFGH", 7, {"AB CD ", "EFGH"}},
      {"AB/CD EFG", 6, {"AB/CD ", "EFG"}},
      {"ABCDEFGHIJK", 4, {"ABCD", "EFGH", "IJK"}},  // no break: cut hard
      {"ABCD EFGH", 4, {"ABCD", " ", "EFGH"}},      // a break first in the rest
      {"SMITH JONES", 1, {"S", "M", "I", "T", "H", " ", "J", "O", "N", "E", "S"}},
      {"ABC", 0, {"A", "B", "C"}},  // no room is taken as one
      {"THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG",
       21,
       {"THE QUICK BROWN FOX ", "JUMPS OVER THE LAZY ", "DOG"}},
      {std::string(22, 'x'), 21, {std::string(21, 'x'), "x"}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string_view> got = wrapValue(c.value, c.room);
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.end()), c.pieces)
        << c.value << " in " << c.room;
  }
}

// What the record printing of data entry and the label formats print:
// prompt print length 10 at tab 1 in a width of 40 leaves 27 for the value,
// whose further pieces start under its first character.
TEST(WordWrap, PrintedAtTheTabWithFurtherPiecesUnderTheValue) {
  testing::ScratchDirectory dir;
  setenv("KORVINEX_PRINTER", "out.prn", 1);
  {
    ScriptedConsole screen("");
    PrintStatements& out = screen.console().printer();
    printWrapped(out, 1, "COMMENTS  : ", "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG AGAIN", 13,
                 40);
    printWrapped(out, 3, "EMPTY     : ", "", 15, 40);
    printWrapped(out, 5, "", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 5, 40);  // no prompt: 35
    closePrinterJob();
  }
  unsetenv("KORVINEX_PRINTER");
  EXPECT_EQ(testing::readHostFile("out.prn"),
            "COMMENTS  : THE QUICK BROWN FOX JUMPS \r\n"
            "            OVER THE LAZY DOG AGAIN\r\n"
            "  EMPTY     : \r\n"
            "    ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678\r\n"
            "    9\r\n");
}

TEST(WordWrap, TotalLineWidthWithinItsRange) {
  testing::ScratchDirectory dir;
  // 12 positions taken: 32 to 120. 31 and 121 are refused.
  ScriptedConsole screen("31\r121\rabc\r32\r", "KORVINE4", 0x17);
  EXPECT_EQ(askTotalLineWidth(12), 32);
  EXPECT_EQ(screen.bells(), 3);
  // The first line reaches the frame's right edge: it is written over it whole.
  EXPECT_EQ(screen.row(4).substr(5),
            "PLEASE DECIDE ON A TOTAL LINE WIDTH FOR PRINTING TO INCLUDE 'TAB+PROMPT: '");
  EXPECT_EQ(screen.row(5).substr(5, 57),
            "TAB + PROMPT + ':' + A BLANK  WILL TAKE UP  12  POSITIONS");
  EXPECT_EQ(screen.row(6).substr(5, 64),
            "Entry of the maximum of 120 gives  108  positions for data lines");
  EXPECT_NE(screen.log().find("ENTER TOTAL LINE WIDTH DESIRED ( 32  to 120) ------===>"),
            std::string::npos);
}

}  // namespace
}  // namespace korvinex
