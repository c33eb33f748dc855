// KORVINE1's view of one job: what the key pass needs from the hand-off
// line and the multi-field sort file, settled once at start-up so that the
// per-record loop only reads it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/job_parameters.h"
#include "common/selection.h"
#include "select_sort/korvine1/key_forms.h"

namespace korvinex::korvine1 {

struct SortField {
  int field = 0;  // from 1
  int width = 0;  // characters of a character key
  KeyForm form = KeyForm::None;
};

struct Korvine1Job {
  JobParameters params;  // line 1 as read: lines 2 and 3 and the dialogues use it
  char option = 0;       // '1', '2', '3' or '8'
  int32_t recordCount = 0;
  int fieldCount = 0;
  std::string keyType;  // "C" or "N": item 8; option 2: the comparison basis, or "N"
  SequenceCounter::Order order = SequenceCounter::Order::None;
  std::vector<SortField> sortFields;  // major first, then the lesser fields
  bool dayFirstDates = false;         // some sort field has form E
  SelectionCriteria selection;
  bool memoryMonitor = false;
};

// The job of line 1 with a one-field sort.
Korvine1Job jobFromParameters(JobParameters params);

// Adds the lesser sort fields of the multi-field sort file; the major
// field's width is then the one given there.
void addLesserFields(Korvine1Job& job, const MultiFieldSort& multi);

}  // namespace korvinex::korvine1
