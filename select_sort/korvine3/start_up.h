// KORVINE3's start: the job read from the hand-off file, the work files
// claimed, the tables made, the merge of a sort's runs (or the selection
// marks of option 2), then the output stage "KORVINE5.OVR" loaded with the
// tables in memory.
#pragma once

#include "common/error_screen.h"
#include "common/program_main.h"

namespace korvinex::korvine3 {

// The names the error screen lists: the input, merge, output and
// rejected-records files, empty until the job is read.
inline constexpr int kNamesUsed = 4;

// What the frame knows of KORVINE3: its name and the error screen's names.
ProgramInfo korvine3Program(ErrorScreenNames& namesUsed);

// The whole program; namesUsed is given the job's file names for the error
// screen. Never returns normally: it chains the output stage, which chains
// KORVINEX.
[[noreturn]] void runKorvine3(ErrorScreenNames& namesUsed);

}  // namespace korvinex::korvine3
