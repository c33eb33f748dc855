// The first questions of a job: the work drive for its temporary files and
// the names of its input, merge, output and data files, each with the DOS
// hint screen, the "//" escape where it is offered and the job's name checks.
#pragma once

#include <string>
#include <string_view>

#include "korvinex/session.h"

namespace korvinex::main_program {

// Options 1, 2, 3: the drive letter A to E; sets workDrive ("B:") and removes
// the sort files an abandoned or interrupted job left on that drive. ESC
// throws BackToMenu.
void askWorkDrive(Session& session);

// Options 1 to 5, 8 and 10: the file to process; an empty answer throws
// BackToMenu.
void askInputFile(Session& session);

// Options 1 to 5 and 8: the file to merge with the first, empty for none;
// refused when it is the input file however written.
void askMergeFile(Session& session);

// Options 1, 2, 3, 5, 8 and 10: the file to create for the output; refused
// when it is the input or the merge file however written. An empty answer
// throws BackToMenu.
void askOutputFile(Session& session);

// Options 6, 7 and 9: the data file; option 6 a file to create (overwrite
// question and create test), options 7 and 9 a file with records. Sets
// inputFile. An empty answer throws BackToMenu.
void askDataFile(Session& session);

// Option 6: "How many fields do you want", 1 to 40; sets fieldCount. An
// empty answer throws BackToMenu.
void askFieldCount(Session& session);

}  // namespace korvinex::main_program
