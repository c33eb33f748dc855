// KORVINE3's merge: the job read from the hand-off file, the run files of a
// sort merged into the order and position tables (or the selection marks of
// option 2 turned into the include table), the work files deleted.
#pragma once

#include "select_sort/korvine3/merge.h"
#include "select_sort/korvine3/merge_results.h"

namespace korvinex::korvine3 {

// Reads lines 3 and 4 of the hand-off file (lines 1 and 2 skipped); an absent
// file leaves everything empty.
MergeJob readMergeJob();

// Options 1 and 3: merges the run files "ZXYXMX1.$$$" ... on the work drive
// into the tables and deletes them, all of them in one merge. With the head
// tree a single run of the simple form is taken as it stands, by the
// workers, without a merge; the full bubble sort always merges.
void mergeRunFiles(MergeResults& results, HeadOrdering ordering);

// Option 2: the include table from the marks of "ZXYXWORX.$$$", then deletes it.
void readSelectionMarks(MergeResults& results);

}  // namespace korvinex::korvine3
