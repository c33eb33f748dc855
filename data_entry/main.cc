// KORVINE4: creating a file and entering records, appending records,
// updating a fixed-length file in place and searching it by key.
#include "common/program_main.h"
#include "data_entry/entry_job.h"
#include "data_entry/start_up.h"

int main() {
  korvinex::korvine4::EntryJob job;
  return korvinex::programMain(korvinex::korvine4::korvine4Program(job),
                               [&job] { korvinex::korvine4::runKorvine4(job); });
}
