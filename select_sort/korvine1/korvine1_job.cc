#include "select_sort/korvine1/korvine1_job.h"

#include "common/text_order.h"

namespace korvinex::korvine1 {

namespace {

void settleDateOrder(Korvine1Job& job) {
  job.dayFirstDates = false;
  for (const SortField& f : job.sortFields) {
    if (f.form == KeyForm::DayFirstDate) job.dayFirstDates = true;
  }
}

}  // namespace

Korvine1Job jobFromHandOff(HandOffLine line1) {
  Korvine1Job job;
  job.line1 = std::move(line1);
  const HandOffLine& l = job.line1;
  job.option = l.letter(1);
  job.inputFile = l.text(2);
  job.mergeFile = l.text(3);
  job.recordCount = l.integer(4);
  job.fieldCount = l.integer(6);
  job.outputFile = l.text(17);
  job.rejectFile = l.text(18);
  job.workDrive = l.text(32);
  job.memoryMonitor = l.text(40) == "Y";

  SelectionSpec& s = job.selection;
  s.kind = l.letter(9);
  if (s.kind != 'F' && s.kind != 'I' && s.kind != 'R') s.kind = 0;
  s.sense = l.letter(10) == 'E' ? 'E' : 'I';
  s.field = l.integer(11);
  s.basis = l.letter(12) == 'N' ? 'N' : 'C';
  s.value = l.text(13);
  s.comparator = toUpper(l.text(14));
  s.upper = l.text(15);
  s.lower = l.text(16);
  s.valueLength = l.integer(23);
  s.numericValue = l.real(24);
  s.lowerLength = l.integer(25);
  s.upperLength = l.integer(26);
  s.rangeFirst = l.integer(27);
  s.rangeLast = l.integer(28);
  s.listKind = l.letter(29);
  int patterns = l.integer(34);
  for (int k = 0; k < patterns && k < 5; ++k) s.patterns.push_back(toUpper(l.text(35 + k)));

  if (job.option == '2') {
    job.keyType = l.text(12).empty() ? "N" : l.text(12);
  } else {
    job.keyType = l.text(8);
    char order = l.letter(21);
    job.order = order == 'D'   ? SequenceCounter::Order::Descending
                : order == 'A' ? SequenceCounter::Order::Ascending
                               : SequenceCounter::Order::None;
    job.sortFields.push_back({l.integer(7), l.integer(22), keyFormOf(l.text(33))});
  }
  settleDateOrder(job);
  return job;
}

void addLesserFields(Korvine1Job& job, const MultiFieldSort& multi) {
  if (multi.lesserCount < 1 || job.sortFields.empty()) return;
  job.multiField = true;
  job.sortFields.resize(1);
  job.sortFields[0].width = multi.majorWidth;
  job.sortFields.push_back({multi.field2, multi.width2, keyFormOf(multi.qualifier2)});
  if (multi.lesserCount >= 2) {
    job.sortFields.push_back({multi.field3, multi.width3, keyFormOf(multi.qualifier3)});
  }
  settleDateOrder(job);
}

}  // namespace korvinex::korvine1
