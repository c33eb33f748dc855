// The whole run of KORVINEX: start-up with the return marker, the welcome
// loop and start menu for a fresh start, then the main menu.
#pragma once

#include "common/program_main.h"
#include "korvinex/session.h"

namespace korvinex::main_program {

// What the frame knows of KORVINEX: its name and bar, the error screen's
// texts and the session's names; going back to the menu is its own.
ProgramInfo korvinexProgram(Session& session);

// Runs KORVINEX on the program's console until the user ends it (throws
// ProgramEnd) or a job chains its module (throws ChainRequest).
void runKorvinex(Session& session);

}  // namespace korvinex::main_program
