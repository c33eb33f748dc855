/*
 * Writes the sort and merge lines at the end of the hand-off file, leaving its earlier content in
 * place.
 */
#include "select_sort/korvine1/hand_off.h"

#include "common/record_file.h"

namespace korvinex::korvine1 {

void appendSortLines(const JobParameters& line1, const std::string& keyType) {
  openFile(kHandOffChannel, kHandOffFile, 0, 1);
  seekAppend(kHandOffChannel);
  writeSortLines(kHandOffChannel, line1, keyType);
  closeFile(kHandOffChannel);
}

}  // namespace korvinex::korvine1
