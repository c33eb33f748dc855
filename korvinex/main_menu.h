// The main menu of KORVINEX: options 1 to 11, the memory-monitor switch
// and the end of the program.
#pragma once

#include <string_view>

#include "korvinex/session.h"

namespace korvinex::main_program {

// Shows the main menu and runs the chosen jobs until "Q" ends the program
// (throws ProgramEnd{0}) or a job chains its module (ChainRequest).
void mainMenu(Session& session);

// The option number 1..11 of a main-menu answer, or 0 when it is not one
// of the texts "1" to "11" exactly.
int mainMenuOption(std::string_view answer);

// The end of the program at "Q": the closing reveal when the banner exists,
// "KORVINEX SESSION ENDED", files closed; throws ProgramEnd{0}.
[[noreturn]] void endSession(const Session& session);

}  // namespace korvinex::main_program
