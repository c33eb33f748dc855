// Fixed-length records for option 9: the output-form question of options 1,
// 2 and 3, the output-length question, and option 10's conversion of any
// data file into a fixed-length copy.
#pragma once

#include <cstdint>

#include "korvinex/session.h"

namespace korvinex::main_program {

// Options 1, 2 and 3: "Output Fixed or Variable length records? (F/V)";
// fills outputRecordLength (0 for V). ESC or an empty length throws BackToMenu.
void askOutputForm(Session& session);

// The length question: at least the longest record + 2 and at most 32,762
// (a longer record could not be read back). An empty answer throws BackToMenu.
int32_t askOutputLength(const Session& session);

// Option 10 after its output file is named: the complete check, the length
// question and the conversion of the input into a fixed-length copy. Returns
// normally when the conversion is done (the main menu follows).
void convertToFixedLength(Session& session);

}  // namespace korvinex::main_program
