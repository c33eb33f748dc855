// KORVINE1's start: the job read from line 1 of the hand-off file, the
// multi-field sort file and the comparison values read and deleted, then
// the move-fields dialogue (option 8) or the key pass.
#pragma once

#include "common/error_screen.h"
#include "common/program_main.h"

namespace korvinex::korvine1 {

// What the frame knows of KORVINE1: its name and the error screen's names.
ProgramInfo korvine1Program(ErrorScreenNames& namesUsed);

// The whole program; namesUsed is kept current for the error screen.
// Never returns normally: it chains the next program.
[[noreturn]] void runKorvine1(ErrorScreenNames& namesUsed);

}  // namespace korvinex::korvine1
