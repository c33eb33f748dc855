// A tiny program for the chaining tests, installed under the names of the
// real programs in a throw-away program directory. As "korvinex" it reads one
// key, looks whether another is waiting (which makes the script terminal read
// ahead) and chains the program named in PROBE_CHAIN, or ends on Q. Under any
// other name it is a module: it reads one line; MENU goes back to the main
// menu, a two-letter code in capitals fails with that code, and OUT writes
// part of an output over OUT.TXT and meets Ctrl-C. Each notes what
// it got in probe.out. As "korvine4" it refuses Ctrl-C, as data entry does:
// a break is noted and the line asked again. Every one notes in breaks.out
// whether Ctrl-C was held back when it started and when its body ran.
#include <signal.h>

#include <cctype>
#include <fstream>
#include <string>

#include "common/console.h"
#include "common/errors.h"
#include "common/program_main.h"
#include "common/programs.h"
#include "common/record_file.h"

namespace {

void note(const std::string& text, const char* file = "probe.out") {
  std::ofstream out(file, std::ios::app | std::ios::binary);
  out << text << '\n';
}

void noteBreaksHeld(const std::string& self) {
  sigset_t mask;
  sigprocmask(SIG_BLOCK, nullptr, &mask);
  note(self + (sigismember(&mask, SIGINT) ? ":held" : ":free"), "breaks.out");
}

}  // namespace

int main(int, char** argv) {
  std::string self = argv[0];
  self = self.substr(self.rfind('/') + 1);
  for (char& c : self) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  korvinex::ProgramInfo info;
  for (char c : self) info.name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  noteBreaksHeld(self);
  bool main = self == "korvinex";
  info.refusesBreak = self == "korvine4";
  if (main) {
    info.errorStyle.sessionEndedTexts = true;
    info.errorStyle.sessionEndedAtRow23 = true;
    info.backToMenuChainsMain = false;
  }
  return korvinex::programMain(info, [&] {
    korvinex::Console& screen = korvinex::console();
    noteBreaksHeld(self);
    if (main) {
      int key = screen.readKey();
      screen.keyWaiting();
      note(self + ":" + std::string(1, static_cast<char>(key)));
      if (key == 'Q') return;
      korvinex::chainTo(korvinex::getEnvironment("PROBE_CHAIN"));
    }
    std::string line = screen.readLineInput();
    while (screen.breakPending()) {
      note(self + ":break");
      line = screen.readLineInput();
    }
    note(self + ":" + line);
    if (line == "MENU") throw korvinex::BackToMenu{};
    if (line == "OUT") {
      korvinex::createOutputFile(1, "OUT.TXT", 0, 1);
      for (int i = 0; i < 1000; ++i) korvinex::writeLine(1, std::string(100, 'n'));
      raise(SIGINT);
    }
    if (line.size() == 2 && std::isupper(static_cast<unsigned char>(line[0])) &&
        std::isupper(static_cast<unsigned char>(line[1])))
      throw korvinex::RuntimeError{line};
  });
}
