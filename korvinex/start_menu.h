// The start menu of a fresh start: the main menu, the information pages, or
// the end of the program.
#pragma once

namespace korvinex::main_program {

// Returns when the user chooses the main menu ("1"); shows the information
// pages for "2"; ESC ends the program (throws ProgramEnd{0}).
void startMenu();

}  // namespace korvinex::main_program
