/*
 * Drives commonErrorHandler against a scripted console and checks what it leaves behind: the text
 * on the screen, the exit status and the files on disk. The ending branch leaves by throwing
 * ProgramEnd, which endStatus turns into a plain number. The file-name branch returns to its
 * caller instead, so that test calls the handler directly.
 */
#include "common/error_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "common/errors.h"
#include "common/record_file.h"
#include "common/testing/scripted_console.h"
#include "common/testing/test_support.h"

namespace korvinex {
namespace {

using testing::readHostFile;
using testing::ScratchDirectory;
using testing::ScriptedConsole;

// Returns -1 when the handler comes back without ending the program, which cannot be confused with
// the status 1 that endWithError throws. The names list is empty because the ending branch does
// not use it.
int endStatus(const std::string& code, const ErrorScreenStyle& style) {
  try {
    commonErrorHandler(code, style, {});
  } catch (const ProgramEnd& end) {
    return end.status;
  }
  return -1;
}

TEST(CommonErrorHandler, OtherCodesEndTheProgramWithTheirTexts) {
  ScratchDirectory dir;
  const ErrorScreenStyle module;
  const ErrorScreenStyle korvinex{true, true};
  const ErrorScreenStyle dataEntry{true, false};
  struct Case {
    const char* code;
    const ErrorScreenStyle& style;
    const char* expected;  // rows 10 to 15, written from row 10 on
    const char* row23;
  } cases[] = {
      {"OE", module, "\n\n\nERROR OE\n\n\n", ""},
      {"CM", module, "\n\n\nERROR CM\n\n\n", ""},
      {"OE", korvinex, "\n\n\nERROR OE\n\n\n", "KORVINEX SESSION ENDED"},
      {"CM", korvinex, "\n\n\nERROR CM\nPROGRAM MODULE NOT ON LOGGED-ON DISK\n\n",
       "KORVINEX SESSION ENDED"},
      {"OM", dataEntry,
       "\n\n\nERROR OM\nOUT OF MEMORY..FILES HAVE BEEN CLOSED..RESTART PROGRAM\n"
       "KORVINEX SESSION ENDED\n",
       ""},
  };
  for (const Case& c : cases) {
    ScriptedConsole screen("");
    screen.console().printNormal("THE FAILED DIALOGUE");
    screen.console().moveCursor(10, 0);
    EXPECT_EQ(endStatus(c.code, c.style), 1) << c.code;
    std::string rows;
    // Six rows joined with line ends: 10 to 12 are the empty lines and 13 holds the code. With
    // both extra texts, as for "OM", they fill rows 14 and 15.
    for (int r = 10; r <= 15; ++r) rows += screen.row(r) + "\n";
    EXPECT_EQ(rows, c.expected) << c.code;
    EXPECT_EQ(screen.row(23), c.row23) << c.code;
    // The screen is not cleared: the error is read under what was there.
    EXPECT_EQ(screen.row(0), "THE FAILED DIALOGUE") << c.code;
  }
  // KORVINEX writes its last words on row 23, wherever the error was met,
  // and never over the error's own lines.
  for (int row : {3, 22, 23, 24}) {
    // From row 3 the five line ends leave the cursor on row 8, so the texts stay where they are.
    // From row 22 or lower they reach the bottom of the screen and must move up before row 23 is
    // written.
    ScriptedConsole screen("");
    screen.console().moveCursor(row, 0);
    EXPECT_EQ(endStatus("CM", korvinex), 1);
    EXPECT_EQ(screen.row(23), "KORVINEX SESSION ENDED") << row;
    EXPECT_EQ(screen.console().model().at(23, 0).attribute, 7);
    std::string text = screen.screenText();
    EXPECT_NE(text.find("ERROR CM\nPROGRAM MODULE NOT ON LOGGED-ON DISK\n"), std::string::npos)
        << text;
  }
}

TEST(CommonErrorHandler, EndingClosesEveryFileWithoutLosingData) {
  ScratchDirectory dir;
  ScriptedConsole screen("");
  createFile(3, "OUT.TXT", 0, 4);
  writeLine(3, "KEPT");
  // The channel is still open with a line written to it, so the file's content depends on
  // endWithError closing it before the throw.
  EXPECT_EQ(endStatus("EF", ErrorScreenStyle{}), 1);
  EXPECT_FALSE(channelOpen(3));
  EXPECT_EQ(readHostFile("OUT.TXT"), "KEPT\r\n");
}

TEST(CommonErrorHandler, FileNameCodesShowTheNamesAndReturn) {
  ScratchDirectory dir;
  for (const char* code : {"ME", "IF", "DW"}) {
    EXPECT_TRUE(isFileNameCode(code));
    // The return key answers the line read after "Touch return to continue...".
    ScriptedConsole screen("\r");
    // The empty name still takes a line of its own, but without the tab to print position 10, so
    // its row is bare.
    ErrorScreenNames names = {"A:IN.TXT", "", "OUT.TXT"};
    commonErrorHandler(code, ErrorScreenStyle{true, true}, names);
    std::string text = screen.screenText();
    EXPECT_NE(text.find("File name error.\n"
                        "Subdirectory or file name may not be valid or no disk space.\n"
                        "    Paths and/or names used:\n"
                        "         A:IN.TXT\n"
                        "\n"
                        "         OUT.TXT\n"
                        "Error " +
                        std::string(code) + "\nTouch return to continue..."),
              std::string::npos)
        << text;
  }
  EXPECT_FALSE(isFileNameCode("OE"));
  EXPECT_FALSE(isFileNameCode(""));
}

}  // namespace
}  // namespace korvinex
