#include "korvinex/main_menu.h"

#include <array>

#include "common/console.h"
#include "common/error_screen.h"
#include "common/errors.h"
#include "common/record_file.h"
#include "korvinex/job_questions.h"
#include "korvinex/welcome.h"

namespace korvinex::main_program {

namespace {

struct MenuLine {
  int row;
  std::string_view text;  // from the option number on
};

// Options 1 to 9 have their number in column 16, options 10 and 11 in 15.
constexpr std::array<MenuLine, 11> kMenuLines = {{
    {2, "1 - SORT a FILE or SORT/MERGE 2 FILES"},
    {3, "2 - SELECT RECORDS from a FILE for a NEW FILE"},
    {4, "3 - SORT and SELECT at the same time"},
    {6, "4 - DO LABELS or LISTS to SCREEN/PRINTER/DISK"},
    {7, "5 - ADD BLANK/CALCULATED/JOINED new FIELDS"},
    {9, "6 - CREATE a NEW FILE and ENTER DATA"},
    {10, "7 - ADD NEW DATA RECORDS to an EXISTING FILE"},
    {11, "8 - MOVE some FIELDS to a NEW FILE"},
    {12, "9 - UPDATE a FIXED LENGTH FILE or SEARCH by KEY"},
    {14, "10 - CONVERT to FIXED LENGTH Records for Option 9"},
    {16, "11 - CHANGE data disks in any drive"},
}};

constexpr std::string_view kMenuTitle = "KORVINEX MAIN MENU";
constexpr std::string_view kMenuRelease = "Release 7.9S";
constexpr int kHighestOption = 11;
constexpr std::string_view kSessionEnded = "KORVINEX SESSION ENDED";
constexpr std::string_view kChangeDisks = "INSERT or CHANGE data DISKS. Hit ANY KEY after change";

std::string optionPrompt() {
  return "Select option (1-" + std::to_string(kHighestOption) + ") or  Q  to (Q)uit -----===>";
}

void drawMainMenu() {
  Console& c = console();
  c.clearScreen();
  for (const MenuLine& line : kMenuLines) {
    c.moveCursor(line.row, 0);
    std::string text(line.text[1] == ' ' ? 16 : 15, ' ');
    text += line.text;
    c.printNormal(text);
  }
  c.drawBox(0, 0, 22, 80, 1);
  c.moveCursor(0, 31);
  c.printNormal(kMenuTitle);
  c.moveCursor(21, 34);
  c.printNormal(kMenuRelease);
}

// Option 11: any key, ESC included, confirms the change; the next file access
// reads the new disk.
void changeDisks() {
  Console& c = console();
  c.promptBar();
  c.printAttr(kChangeDisks, c.barAttribute());
  c.readKeys(1);
}

// After a job is left, nothing of it may stay open: the next job starts
// with every channel free.
void closeLeftoverChannels() {
  try {
    closeAllFiles();
  } catch (const RuntimeError&) {
  }
}

void runOption(Session& session, int option) {
  try {
    runJob(session, option);
  } catch (const BackToMenu&) {
    closeLeftoverChannels();
  } catch (const RuntimeError& error) {
    // File-name errors show their screen and return to the menu; every other
    // code ends the program through the common handler around main.
    if (!isFileNameCode(error.code)) throw;
    closeLeftoverChannels();
    refreshErrorScreenNames(session);
    showFileNameError(error.code, namesListed(error, session.namesUsed));
  }
}

}  // namespace

int mainMenuOption(std::string_view answer) {
  for (int option = 1; option <= kHighestOption; ++option) {
    if (answer == std::to_string(option)) return option;
  }
  return 0;
}

void endSession(const Session& session) {
  Console& c = console();
  c.clearScreen();
  if (!session.bannerImage.empty()) revealBanner(session.bannerImage);
  c.moveCursor(23, 0);
  c.printAttr(kSessionEnded, 7);
  c.moveCursor(24, 0);
  c.printNormal(" ");
  closeAllFiles();
  throw ProgramEnd{0};
}

void mainMenu(Session& session) {
  Console& c = console();
  for (;;) {
    drawMainMenu();
    int option = 0;
    while (option == 0) {
      c.promptBar();
      c.printAttr(optionPrompt(), 0x70);
      std::string answer = c.readLineInput();
      // The monitor switch is taken only in capitals, and is then refused
      // like any answer that is not an option.
      if (answer == "MON") session.memoryMonitor = "Y";
      if (answer == "MOF") session.memoryMonitor = "N";
      if (answer == "Q" || answer == "q") endSession(session);
      option = mainMenuOption(answer);
      if (option == 0) c.beep();
    }
    if (option == kHighestOption) {
      changeDisks();
    } else {
      runOption(session, option);
    }
  }
}

}  // namespace korvinex::main_program
