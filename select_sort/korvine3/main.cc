// KORVINE3: the merge of a sort's runs, then the output stage KORVINE5.
#include "common/program_main.h"
#include "select_sort/korvine3/start_up.h"

int main() {
  korvinex::ErrorScreenNames namesUsed(korvinex::korvine3::kNamesUsed);
  return korvinex::programMain(korvinex::korvine3::korvine3Program(namesUsed),
                               [&namesUsed] { korvinex::korvine3::runKorvine3(namesUsed); });
}
