/*
 * Turns the start-up parameters into a job with at most one sort field, then widens that job to as
 * many as three; both steps end by deriving dayFirstDates afresh from the whole field list.
 */
#include "select_sort/korvine1/korvine1_job.h"

namespace korvinex::korvine1 {

namespace {

char letterOf(const std::string& text) { return text.empty() ? 0 : text[0]; }

void settleDateOrder(Korvine1Job& job) {
  job.dayFirstDates = false;
  for (const SortField& f : job.sortFields) {
    if (f.form == KeyForm::DayFirstDate) job.dayFirstDates = true;
  }
}

}  // namespace

Korvine1Job jobFromParameters(JobParameters params) {
  Korvine1Job job;
  job.params = std::move(params);
  // The argument has been moved from by now, so everything below reads the job's own copy.
  const JobParameters& p = job.params;
  job.option = letterOf(p.option);
  job.recordCount = p.recordCount;
  job.fieldCount = p.fieldCount;
  job.memoryMonitor = p.memoryMonitor == "Y";

  job.selection = selectionCriteriaOf(p, kSelectionFill);

  // Option 2 gets no sort field, so addLesserFields leaves such a job unchanged and its order
  // stays None.
  if (job.option == '2') {
    job.keyType = p.compareBasis.empty() ? "N" : p.compareBasis;
  } else {
    job.keyType = p.sortBasis;
    char order = letterOf(p.sortOrder);
    job.order = order == 'D'   ? SequenceCounter::Order::Descending
                : order == 'A' ? SequenceCounter::Order::Ascending
                               : SequenceCounter::Order::None;
    job.sortFields.push_back({p.sortField, p.sortCharacters, keyFormOf(p.sortQualifier)});
  }
  settleDateOrder(job);
  return job;
}

void addLesserFields(Korvine1Job& job, const MultiFieldSort& multi) {
  if (multi.lesserFields < 1 || job.sortFields.empty()) return;
  // Keeps the major field and its form; lesser fields from an earlier call are replaced, not
  // appended to.
  job.sortFields.resize(1);
  job.sortFields[0].width = multi.majorCharacters;
  job.sortFields.push_back(
      {multi.secondField, multi.secondCharacters, keyFormOf(multi.secondQualifier)});
  // A count of 1 gives two sort fields in all, 2 or more gives three.
  if (multi.lesserFields >= 2) {
    job.sortFields.push_back(
        {multi.thirdField, multi.thirdCharacters, keyFormOf(multi.thirdQualifier)});
  }
  settleDateOrder(job);
}

}  // namespace korvinex::korvine1
