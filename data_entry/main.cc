// KORVINE4: creating a file and entering records, appending records,
// updating a fixed-length file in place and searching it by key.
#include "common/program_main.h"
#include "data_entry/entry_job.h"
#include "data_entry/start.h"

int main() {
  korvinex::korvine4::EntryJob job;
  korvinex::ProgramInfo info;
  info.name = "KORVINE4";
  info.barAttribute = 0x17;
  info.errorStyle.sessionEndedTexts = true;
  info.namesUsed = &job.namesUsed;
  info.backToMenu = [&job] { korvinex::korvine4::returnToKorvinex(job); };
  info.ownErrors = [&job](const std::string& code) {
    return korvinex::korvine4::answerRecordLengthError(job, code);
  };
  return korvinex::programMain(info, [&job] { korvinex::korvine4::runKorvine4(job); });
}
