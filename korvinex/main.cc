// KORVINEX, the program the user starts: menus, job questions, hand-off.
#include "common/program_main.h"
#include "korvinex/session.h"
#include "korvinex/start_up.h"

int main() {
  korvinex::main_program::Session session;
  return korvinex::programMain(korvinex::main_program::korvinexProgram(session),
                               [&session] { korvinex::main_program::runKorvinex(session); });
}
