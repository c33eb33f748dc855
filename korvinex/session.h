// The state of one run of KORVINEX that its dialogues share: the current
// job's answers, the switches that survive from job to job, the banner, the
// record last shown and the names the error screen lists.
#pragma once

#include <string>
#include <string_view>

#include "common/error_screen.h"
#include "common/field_list.h"
#include "common/job_parameters.h"

namespace korvinex::main_program {

struct Session {
  // The answers of the job being asked; reset when an option is accepted.
  JobParameters job;

  // "Y" after the main-menu answer MON, "N" after MOF, empty at start.
  // Survives every job reset and goes out as item 40.
  std::string memoryMonitor;

  // The command processor for the DOS escape, read once at start.
  std::string comspec;

  // KORVINEX was started by a module chaining back (the return marker was there).
  bool chainedBack = false;

  // The welcome screen saved as rows 0..23; empty when the welcome loop did
  // not run in this run of KORVINEX (then "Q" shows no closing reveal).
  std::string bannerImage;

  // The fields of the record last shown by the record display (marks added
  // by the sort questions stay until the next record is read into it).
  FieldTable fieldTable;

  // Records printed from the record display in this job: the printer
  // question is asked only the first time.
  int printerUses = 0;

  // Input, merge, output and rejected-records file of the job, for the error
  // screen; kept current by refreshErrorScreenNames.
  ErrorScreenNames namesUsed;
};

// Starts a new job for the accepted main-menu option: every item empty or 0,
// the option set, the memory-monitor flag carried over, the printer-use
// count and the record display state reset.
void resetJob(Session& session, std::string_view option);

// Sets namesUsed from the job: input, merge, output, rejected-records file.
void refreshErrorScreenNames(Session& session);

}  // namespace korvinex::main_program
