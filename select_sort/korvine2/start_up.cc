/*
 * Runs every sort pass in one process, so KORVINE2 chains only to KORVINE3 and never to itself.
 */
#include "select_sort/korvine2/start_up.h"

#include "select_sort/korvine2/sort_pass.h"

namespace korvinex::korvine2 {

ProgramInfo korvine2Program(ErrorScreenNames& namesUsed) {
  ProgramInfo info;
  info.name = "KORVINE2";
  info.namesUsed = &namesUsed;
  return info;
}

void runKorvine2() { runSortPasses(PassMode::AllPasses); }

}  // namespace korvinex::korvine2
