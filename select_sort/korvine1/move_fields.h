// Main-menu option 8: chosen fields of every record written to a new file.
//
// Contract with the start-up (start_up.cc):
//  - runMoveFields is called when item 1 of line 1 is "8", after line 1 has
//    been read and the hand-off file deleted; no other file is open and
//    nothing else has been read or shown.
//  - job.params holds line 1 as read (inputFile, mergeFile, recordCount,
//    fieldCount, outputFile, memoryMonitor) and job the fields settled
//    from it.
//  - It ends the job itself: it closes its files and chains "KORVINEX.EXE"
//    (chainTo throws ChainRequest); going back to the menu may also throw
//    BackToMenu. It never returns normally.
//  - Records are read through RecordLines and split with splitRecordLine
//    (common/record.h), so a misaligned record is found as in the key pass;
//    a record whose picked fields would not read back from the new file
//    (recordLineReadsBack) stops the job the same way, the new file removed.
#pragma once

#include "select_sort/korvine1/korvine1_job.h"

namespace korvinex::korvine1 {

[[noreturn]] void runMoveFields(const Korvine1Job& job);

}  // namespace korvinex::korvine1
