// The interactive review (selection kind "I"): the key pass shows the user
// each record in turn, before its key is built, and the answer decides the
// record's selection marker.
//
// Contract with the key pass (key_pass.cc):
//  - reviewRecord is called once per record, in input order over both input
//    files, while state.stopped is false. The record's last field has
//    already lost its fill; no key form has been applied yet.
//  - recordNumber counts from 1 over both files: the review counter. It
//    equals job.recordCount on the last record.
//  - Exclude marks the record "*"; Include "#"; IncludeRest includes this
//    record and every later one: the key pass sets state.stopped and does
//    not call the review again. Quit makes the key pass close the input,
//    delete "ZXYXWORX.$$$", "ZXYXUESX.$$$" and the return marker, close
//    every file and end the program (status 0), so the review shows what it
//    must before it returns Quit (continuous labels that reach the last
//    record return Quit after printing it).
//  - The review owns the screen while it runs; the key pass draws no
//    progress over it. Printer and file errors throw as the record layer
//    does and reach the common error handler.
#pragma once

#include <cstdint>

#include "common/record.h"
#include "select_sort/korvine1/korvine1_job.h"

namespace korvinex::korvine1 {

enum class ReviewOutcome { Include, Exclude, IncludeRest, Quit };

// What the review keeps from record to record for the whole run (the
// stopped flag, the print format once defined, ...).
struct ReviewState {
  bool stopped = false;
};

ReviewOutcome reviewRecord(ReviewState& state, const Record& record, int32_t recordNumber,
                           const Korvine1Job& job);

}  // namespace korvinex::korvine1
