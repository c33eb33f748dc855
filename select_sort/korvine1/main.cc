// KORVINE1: keys and selection for the sort, select and merge jobs, and
// main-menu option 8 (move fields).
#include "common/program_main.h"
#include "select_sort/korvine1/start_up.h"

int main() {
  korvinex::ErrorScreenNames namesUsed;
  return korvinex::programMain(korvinex::korvine1::korvine1Program(namesUsed),
                               [&namesUsed] { korvinex::korvine1::runKorvine1(namesUsed); });
}
