// KORVINE1's start: the job read from line 1 of the hand-off file, the
// multi-field sort file and the comparison values read and deleted, then
// the move-fields dialogue (option 8) or the key pass.
#pragma once

#include <string>
#include <vector>

#include "common/error_screen.h"
#include "common/work_files.h"
#include "select_sort/korvine1/korvine1_job.h"
#include "select_sort/korvine1/selection.h"

namespace korvinex::korvine1 {

inline constexpr int kValuesChannel = 18;

// Reads and deletes the comparison-values file: every item to its end, as
// typed. An absent file gives an empty list.
std::vector<std::string> readComparisonValues(const std::string& name);

// The lists of an "LS" job from the values as read: field values arranged
// for lookup (with the two lines that say it may take a while), record
// numbers in the order entered.
SelectionLists prepareLists(const Korvine1Job& job, std::vector<std::string> values);

// The whole program; namesUsed is kept current for the error screen.
// Never returns normally: it chains the next program.
[[noreturn]] void runKorvine1(NamesUsed& namesUsed);

}  // namespace korvinex::korvine1
