// KORVINE6's start: the job read from the hand-off file (then deleted), the
// prompt-file history, the comparison list of the selection, then option 5
// or the report menu.
#pragma once

#include "common/error_screen.h"

namespace korvinex::korvine6 {

// The whole program; namesUsed (five names) is kept current for the error
// screen. Never returns normally: it chains KORVINEX.
[[noreturn]] void runKorvine6(ErrorScreenNames& namesUsed);

}  // namespace korvinex::korvine6
