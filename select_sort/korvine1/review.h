// The interactive review (selection kind "I"): the key pass shows the user
// each record in turn, before its key is built, and the answer decides the
// record's selection marker. A record can also be printed, in a format the
// user defines once per run.
//
// Contract with the key pass (key_pass.cc):
//  - reviewRecord is called once per record, in input order over both input
//    files, while state.stopped is false. The record's last field has
//    already lost its fill; no key form has been applied yet.
//  - recordNumber counts from 1 over both files: the review counter. It
//    equals job.recordCount on the last record.
//  - Exclude marks the record "*"; Include "#"; IncludeRest includes this
//    record and every later one: the review sets state.stopped, and the key
//    pass does not call it again. Quit makes the key pass close the input,
//    delete "ZXYXWORX.$$$", "ZXYXUESX.$$$" and the return marker, close
//    every file and end the program (status 0), so the review shows what it
//    must before it returns Quit (continuous labels that reach the last
//    record return Quit after printing it).
//  - The review owns the screen while it runs; the key pass draws no
//    progress over it. Printer and file errors throw as the record layer
//    does and reach the common error handler.
#pragma once

#include <cstdint>
#include <string>

#include "common/console.h"
#include "common/record.h"
#include "select_sort/korvine1/korvine1_job.h"

namespace korvinex::korvine1 {

enum class ReviewOutcome { Include, Exclude, IncludeRest, Quit };

// How records are printed; asked at the first print of the run and kept.
struct PrintFormat {
  bool defined = false;
  std::string width;              // "8", "11", "14" or "L" (labels)
  int pageLength = 0;             // 66 for "8" and "14", 51 for "11", 0 for labels
  bool continuousLabels = false;  // labels: every later record printed and included
  char pageHandling = 0;          // 'E' eject or 'C' continuous; 0 for labels
  bool recordNumber = false;      // a "RECORD n" line before the fields
  int blankLines = 0;             // after each record: continuous printing and labels
  int margin = 1;                 // print column of every line, 1..100
};

// What the review keeps from record to record for the whole run.
struct ReviewState {
  bool stopped = false;
  PrintFormat format;
  // The record that was being printed when continuous labels were chosen:
  // it has its label already.
  int32_t labelStartRecord = 0;
};

ReviewOutcome reviewRecord(ReviewState& state, const Record& record, int32_t recordNumber,
                           const Korvine1Job& job);

// One record in the format, to the print statements (the printer, or a
// capture in tests), without asking anything: the record-number line, the
// fields and the comment at the margin, then the blank lines that fill the
// page (eject) or separate records (continuous printing, labels).
void printRecordTo(PrintStatements& out, const PrintFormat& format, const Record& record,
                   int32_t recordNumber, const std::string& comment);

}  // namespace korvinex::korvine1
