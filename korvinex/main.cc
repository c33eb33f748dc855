// KORVINEX, the program the user starts: menus, job questions, hand-off.
#include "common/program_main.h"
#include "korvinex/session.h"
#include "korvinex/start_up.h"

int main() {
  korvinex::Session session;
  korvinex::ProgramInfo info;
  info.name = "KORVINEX";
  info.barAttribute = 0x70;
  info.errorStyle.sessionEndedTexts = true;
  info.errorStyle.sessionEndedAtRow23 = true;
  info.backToMenuChainsMain = false;
  info.namesUsed = &session.namesUsed;
  return korvinex::programMain(info, [&session] { korvinex::runKorvinex(session); });
}
