// For the tests: a KORVINE4 run started from a hand-off line as KORVINEX
// writes it, on the scripted console the test has made, until the key script
// ends (or the job leaves); the screen stays as the run left it.
#pragma once

#include <string>

#include "common/errors.h"
#include "common/record_file.h"
#include "common/testing/test_support.h"
#include "common/work_files.h"
#include "data_entry/entry_job.h"
#include "data_entry/start_up.h"

namespace korvinex::korvine4 {

inline void runFromHandOff(const std::string& handOffLine, EntryJob& job) {
  korvinex::testing::writeHostFile(std::string(kHandOffFile), handOffLine);
  try {
    runKorvine4(job);
  } catch (const ProgramEnd&) {
  } catch (const BackToMenu&) {
  }
  closeAllFiles();
}

}  // namespace korvinex::korvine4
