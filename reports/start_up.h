// KORVINE6's start: the job read from the hand-off file (then deleted), the
// prompt-file history, the comparison list of the selection, then option 5
// or the report menu.
#pragma once

#include "common/error_screen.h"
#include "common/program_main.h"

namespace korvinex::korvine6 {

// What the frame knows of KORVINE6: its name and bar, and the error
// screen's names.
ProgramInfo korvine6Program(ErrorScreenNames& namesUsed);

// The whole program; namesUsed (five names) is kept current for the error
// screen. Never returns normally: it chains KORVINEX.
[[noreturn]] void runKorvine6(ErrorScreenNames& namesUsed);

}  // namespace korvinex::korvine6
