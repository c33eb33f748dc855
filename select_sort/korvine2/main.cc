// KORVINE2: the sort passes of a sort or sort-and-select job.
#include "common/program_main.h"
#include "select_sort/korvine2/start_up.h"

int main() {
  korvinex::ErrorScreenNames namesUsed(korvinex::korvine2::kNamesUsed);
  return korvinex::programMain(korvinex::korvine2::korvine2Program(namesUsed),
                               [] { korvinex::korvine2::runKorvine2(); });
}
