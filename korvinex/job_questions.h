// The questions of every main-menu job 1 to 10, asked in their fixed order
// (work drive, file names, field-count test, record count, record display,
// sort keys, selection, output form), then the hand-off to the module that
// does the work.
#pragma once

namespace korvinex::main_program {

struct Session;

// Runs the questions of main-menu option 1 to 10 on a fresh job (every item
// reset; only the session's memory-monitor flag survives). Options 1 to 9 end
// by writing "ZXYXUESX.$$$" and the return marker and chaining their module
// (throws ChainRequest); option 10 converts the file and returns. ESC or an
// empty answer abandons the job: throws BackToMenu. A module missing from
// the program directory ends the program through the common error handler.
void runJob(Session& session, int option);

}  // namespace korvinex::main_program
