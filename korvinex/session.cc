/*
 * Replaces the job's answers wholesale between jobs and copies the job's four file names into the
 * session's list for the error screen.
 */
#include "korvinex/session.h"

namespace korvinex::main_program {

void resetJob(Session& session, std::string_view option) {
  session.job = JobParameters{};
  session.job.option = std::string(option);
  // Has to follow the assignment of a blank JobParameters, which would wipe it.
  session.job.memoryMonitor = session.memoryMonitor;
  session.printerUses = 0;
  session.namesUsed.clear();
}

void refreshErrorScreenNames(Session& session) {
  const JobParameters& job = session.job;
  session.namesUsed = {job.inputFile, job.mergeFile, job.outputFile, job.rejectFile};
}

}  // namespace korvinex::main_program
