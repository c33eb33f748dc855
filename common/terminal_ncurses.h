// The ncurses terminal: draws the screen model with code page 437 glyphs and
// PC colours, decodes keys into PC key codes, and always gives the terminal
// back as it found it. Only terminal_ncurses.cc includes ncurses.
#pragma once

#include <memory>
#include <string_view>

#include "common/terminal.h"

namespace korvinex {

// Takes over the terminal on standard input and output (ncursesw), installs
// the signal handlers that restore it, and reads the keys a chained program
// left in kPendingInputVariable first.
std::unique_ptr<Terminal> makeNcursesTerminal(std::string_view program);

}  // namespace korvinex
