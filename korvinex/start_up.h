// The whole run of KORVINEX: start-up with the return marker, the welcome
// loop and start menu for a fresh start, then the main menu.
#pragma once

#include "korvinex/session.h"

namespace korvinex {

// Runs KORVINEX on the program's console until the user ends it (throws
// ProgramEnd) or a job chains its module (throws ChainRequest).
void runKorvinex(Session& session);

}  // namespace korvinex
