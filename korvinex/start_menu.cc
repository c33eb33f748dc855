/*
 * Draws the boxed menu, then reads one key at a time at the prompt until "1" returns to the caller
 * or ESC leaves by an exception; "2" shows the information pages and stays in the loop.
 */
#include "korvinex/start_menu.h"

#include "common/answers.h"
#include "common/console.h"
#include "common/errors.h"
#include "common/record_file.h"
#include "korvinex/info_pages.h"

namespace korvinex::main_program {

namespace {

constexpr std::string_view kMainMenuChoice = "1 - Main KORVINEX Menu";
constexpr std::string_view kReadAboutChoice = "2 - Read About KORVINEX";
constexpr std::string_view kEndChoice = "ESC - End Program";
constexpr std::string_view kEnterChoice = "Enter Choice -----===>";
constexpr std::string_view kProgramEnded = "PROGRAM ENDED";

void drawStartMenu() {
  Console& c = console();
  c.clearScreen();
  c.moveCursor(10, 24);
  c.printNormal(kMainMenuChoice);
  c.moveCursor(12, 24);
  c.printNormal(kReadAboutChoice);
  c.moveCursor(16, 22);
  c.printNormal(kEndChoice);
  c.drawBox(0, 0, 24, 80, 1);
}

}  // namespace

void startMenu() {
  Console& c = console();
  drawStartMenu();
  for (;;) {
    // Set on every pass, so that after a refused key the prompt is printed over itself.
    c.moveCursor(23, 25);
    c.printAttr(kEnterChoice, 0x70);
    const int key = c.readChoiceKey();  // a scan code is no choice, even that of "1"
    if (key == kKeyEscape) {
      c.screen().text(kProgramEnded);
      c.screen().newLine();
      // Has to come before the throw, which leaves the loop at once.
      closeAllFiles();
      throw ProgramEnd{0};
    }
    if (key == '1') return;
    if (key == '2') {
      showInfoPages();
      // The loop itself reprints only the prompt, so the choices and box are redrawn here.
      drawStartMenu();
      continue;
    }
    // The start menu refuses with the bell alone.
    c.terminal().bell();
  }
}

}  // namespace korvinex::main_program
