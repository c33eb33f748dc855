// KORVINE3: the merge of a sort's runs, then the output stage KORVINE5.
#include "common/program_main.h"
#include "select_sort/korvine3/merge_job.h"

int main() {
  korvinex::NamesUsed names(4);
  korvinex::ProgramInfo info{.name = "KORVINE3", .namesUsed = &names};
  return korvinex::programMain(info, [&names] { korvinex::runMerge(names); });
}
