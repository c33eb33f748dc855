// KORVINE1's view of one job: what the key pass needs from the hand-off
// line, the multi-field sort file and the value list, settled once at
// start-up so the per-record loop only reads it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "select_sort/korvine1/hand_off.h"
#include "select_sort/korvine1/key_forms.h"
#include "select_sort/korvine1/selection.h"

namespace korvinex::korvine1 {

struct SortField {
  int field = 0;  // from 1
  int width = 0;  // characters of a character key
  KeyForm form = KeyForm::None;
};

struct Korvine1Job {
  HandOffLine line1;  // as read: lines 2 and 3 and the dialogues take items from it
  char option = 0;    // '1', '2', '3' or '8'
  std::string inputFile, mergeFile, outputFile, rejectFile;
  int32_t recordCount = 0;
  int fieldCount = 0;
  std::string keyType;  // "C" or "N": item 8, for option 2 the comparison basis or "N"
  SequenceCounter::Order order = SequenceCounter::Order::None;
  std::vector<SortField> sortFields;  // major first, then the lesser fields
  bool multiField = false;            // lesser fields came with the job
  bool dayFirstDates = false;         // some sort field has form E
  SelectionSpec selection;
  std::string workDrive;  // "C:" or empty
  bool memoryMonitor = false;
};

// The job of line 1 with a one-field sort. Option 2 takes its key type from
// the comparison basis, or "N" when there is none.
Korvine1Job jobFromHandOff(HandOffLine line1);

// The lesser sort fields of the multi-field sort file: count, major width,
// field and width of the second and third field, their qualifiers.
struct MultiFieldSort {
  int lesserCount = 0;
  int majorWidth = 0;
  int field2 = 0, width2 = 0, field3 = 0, width3 = 0;
  std::string qualifier2, qualifier3;
};
void addLesserFields(Korvine1Job& job, const MultiFieldSort& multi);

// The work drive's name for a work file: "C:" + "ZXYXWORX.$$$".
inline std::string onWorkDrive(const Korvine1Job& job, const char* name) {
  return job.workDrive + name;
}

}  // namespace korvinex::korvine1
