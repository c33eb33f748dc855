// KORVINEX, the program the user starts: menus, job questions, hand-off.
#include "common/program_main.h"
#include "korvinex/session.h"
#include "korvinex/start_up.h"

int main() {
  korvinex::Session session;
  return korvinex::programMain(korvinex::korvinexProgram(session),
                               [&session] { korvinex::runKorvinex(session); });
}
