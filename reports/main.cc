// KORVINE6: reports, labels and added fields (main-menu options 4 and 5).
#include "common/program_main.h"
#include "reports/report_session.h"
#include "reports/start_up.h"

int main() {
  korvinex::ErrorScreenNames namesUsed(korvinex::korvine6::kNamesUsed);
  return korvinex::programMain(korvinex::korvine6::korvine6Program(namesUsed),
                               [&namesUsed] { korvinex::korvine6::runKorvine6(namesUsed); });
}
