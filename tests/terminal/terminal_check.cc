// A small program on the console for the real-terminal test: a framed screen
// with a prompt bar, a one-key answer (Y or N, others refused with the bell;
// D runs the command processor of COMSPEC, W a job that shows its progress
// without reading keys, C chains to this program again as
// KTERMCHK.EXE in KORVINEX_HOME, which then starts at the line question), a
// line answer, the two answers
// shown, and a key to end. With KTERMCHK_REFUSE_BREAK=1 Ctrl-C is refused as
// in data entry: the line is dropped and asked again.
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/console.h"
#include "common/errors.h"
#include "common/program_main.h"
#include "common/programs.h"

namespace {

constexpr const char* kTitle = "TERMINAL CHECK";
constexpr const char* kAccents = "\x80\x81\x82 \xDB\xB0\xB1\xB2 \xE0\xE1\xE3";  // Çüé █░▒▓ αßπ
constexpr const char* kYesNoPrompt = "CONTINUE? (Y/N) -----===>";
constexpr const char* kNamePrompt = "YOUR NAME ---------===>";
constexpr const char* kAnyKeyPrompt = "HIT ANY KEY TO END ---===>";
constexpr const char* kBreakRefused = "CONTROL C REFUSED";
constexpr const char* kChainedMark = "KTERMCHK_CHAINED";

// A job that draws its progress without reading keys, until the file named
// by KTERMCHK_STOP exists (at most about 30 s); it then makes the file named
// by KTERMCHK_DONE.
void work(korvinex::Console& c) {
  const char* stop = std::getenv("KTERMCHK_STOP");
  for (int i = 1; i <= 6000; ++i) {
    c.moveCursor(7, 5);
    c.printAttr("WORKING " + std::to_string(i), 0x0E);
    if (stop != nullptr && access(stop, F_OK) == 0) break;
    struct timespec pause {
      0, 5000000L
    };
    nanosleep(&pause, nullptr);
  }
  c.moveCursor(7, 5);
  c.printAttr("WORK DONE           ", 0x0E);
  if (const char* done = std::getenv("KTERMCHK_DONE")) {
    if (std::FILE* mark = std::fopen(done, "w")) std::fclose(mark);
  }
}

void dialogue() {
  korvinex::Console& c = korvinex::console();
  const char* refuse = std::getenv("KTERMCHK_REFUSE_BREAK");
  c.setBreakRefused(refuse != nullptr && std::string(refuse) == "1");
  c.clearScreen();
  c.drawBox(0, 0, 23, 80, 0x1F);
  std::string title = korvinex::Console::centerText(kTitle, " ", 78);
  c.moveCursor(1, 1);
  c.printAttr(title, 0x1E);
  c.moveCursor(3, 5);
  c.printNormal(kAccents);
  c.moveCursor(5, 5);
  c.printBlink("BLINKING");

  c.promptBarEsc();
  c.printAttr(kYesNoPrompt, c.barAttribute());
  int key = 0;
  bool chained = std::getenv(kChainedMark) != nullptr;
  unsetenv(kChainedMark);
  if (chained) key = 'C';
  while (!chained) {
    key = c.readKeys(1).last;
    if (key == 27) throw korvinex::ProgramEnd{0};
    if (key == 'y' || key == 'Y' || key == 'n' || key == 'N') break;
    if (key == 'c' || key == 'C') {
      setenv(kChainedMark, "1", 1);
      korvinex::chainTo("KTERMCHK.EXE");
    }
    if (key == 'w' || key == 'W') {
      work(c);
      continue;
    }
    if (key == 'd' || key == 'D') {
      c.suspend();
      korvinex::runProgram(korvinex::getEnvironment("COMSPEC"), "");
      c.resume();
      c.promptBarEsc();
      c.printAttr(kYesNoPrompt, c.barAttribute());
      continue;
    }
    c.beep();
  }

  std::string name;
  for (bool refused = false;; refused = true) {
    c.promptBarReturn();
    if (refused) {
      c.moveCursor(24, 0);
      c.printBlink(kBreakRefused);
      c.moveCursor(23, 0);
    }
    c.printAttr(kNamePrompt, c.barAttribute());
    c.rememberCursor();
    name = c.readLineInput();
    if (!c.breakPending()) break;
    c.beep();
  }

  c.moveCursor(7, 5);
  c.printAttr("ANSWER: " + std::string(1, static_cast<char>(key & ~0x20)) + " NAME: " + name, 0x0E);
  c.promptBarEsc();
  c.printAttr(kAnyKeyPrompt, c.barAttribute());
  c.readKeys(1);
}

}  // namespace

int main() {
  korvinex::ProgramInfo info;
  info.name = "KTERMCHK";
  info.barAttribute = 0x70;
  info.backToMenuChainsMain = false;
  return korvinex::programMain(info, dialogue);
}
