// KORVINE3: reads the job from the hand-off file, merges the run files of a
// sort into the order and position tables (or turns the selection marks of
// option 2 into the include table), deletes the work files and loads the
// output stage "KORVINE5.OVR" with the tables in memory.
#pragma once

#include <string_view>

#include "common/error_screen.h"
#include "select_sort/korvine3/merge.h"
#include "select_sort/korvine3/merge_results.h"

namespace korvinex {

// Reads lines 3 and 4 of the hand-off file (lines 1 and 2 skipped); an absent
// file leaves everything empty.
MergeJob readMergeJob();

// Options 1 and 3: merges the run files "ZXYXMX1.$$$" ... on the work drive
// into the tables and deletes them, all of them in one merge.
void mergeRunFiles(MergeResults& results, HeadOrdering ordering);

// Option 2: the include table from the marks of "ZXYXWORX.$$$", then deletes it.
void readSelectionMarks(MergeResults& results);

// The whole program: fills names with the job's file names for the error
// screen, builds the tables and chains "KORVINE5.OVR".
[[noreturn]] void runMerge(NamesUsed& names);

}  // namespace korvinex
