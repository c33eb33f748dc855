// KORVINE2's start: the sorting screen, the job from lines 1 and 2 of the
// hand-off file, the work files claimed, then every sort pass in this
// process and the chain to KORVINE3.
#pragma once

#include "common/error_screen.h"
#include "common/program_main.h"

namespace korvinex::korvine2 {

// The names the error screen lists: four, all empty, for KORVINE2 reads
// none of the job's files by name.
inline constexpr int kNamesUsed = 4;

// What the frame knows of KORVINE2: its name and the error screen's names.
ProgramInfo korvine2Program(ErrorScreenNames& namesUsed);

// The whole program. Never returns normally: it chains KORVINE3.
[[noreturn]] void runKorvine2();

}  // namespace korvinex::korvine2
