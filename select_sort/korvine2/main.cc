// KORVINE2: the sort passes of a sort or sort-and-select job.
#include "common/program_main.h"
#include "select_sort/korvine2/sort_pass.h"

int main() {
  // Its error screen lists four empty names: KORVINE2 does not read them.
  korvinex::NamesUsed names(4);
  korvinex::ProgramInfo info{.name = "KORVINE2", .namesUsed = &names};
  return korvinex::programMain(info, [] { korvinex::runSortPasses(korvinex::PassMode::AllPasses); });
}
