#include "korvinex/start_up.h"

#include "common/console.h"
#include "common/programs.h"
#include "korvinex/main_menu.h"
#include "korvinex/start_menu.h"
#include "korvinex/welcome.h"

namespace korvinex::main_program {

namespace {

constexpr char kFullBlock = '\xDB';  // every frame of KORVINEX is a solid band
constexpr std::array<uint8_t, 7> kRevealColours = {0x0B, 0x13, 0x35, 0x44, 0x53, 0x62, 0x71};

}  // namespace

ProgramInfo korvinexProgram(Session& session) {
  ProgramInfo info;
  info.name = "KORVINEX";
  info.barAttribute = 0x70;
  info.errorStyle.sessionEndedTexts = true;
  info.errorStyle.sessionEndedAtRow23 = true;
  info.backToMenuChainsMain = false;
  info.namesUsed = &session.namesUsed;
  return info;
}

void runKorvinex(Session& session) {
  // The marker goes first, so that a run that ends early never leaves it
  // behind to skip the next greeting.
  session.chainedBack = removeReturnMarker();

  Console& screen = console();
  screen.initVideo();
  screen.initTimer();
  session.comspec = getEnvironment("COMSPEC");
  screen.setBoxChars(std::string(6, kFullBlock));
  screen.setRevealColours(kRevealColours);

  if (!session.chainedBack) {
    welcomeLoop(session);
    startMenu();
  }
  mainMenu(session);
}

}  // namespace korvinex::main_program
