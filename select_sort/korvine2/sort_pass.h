// KORVINE2: the sort passes. Each pass loads the next chunk of key lines of
// "ZXYXWORX.$$$", sorts it (the fast sort for option 1, the counted sort for
// option 3), writes it as the run file "ZXYXMX<k>.$$$" and records its place
// in "ZXYXLEFX.$$$"; after the last chunk it appends line 4 to the hand-off
// file and chains KORVINE3.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace korvinex::korvine2 {

enum class PassMode {
  // One pass, then chain KORVINE2.EXE for the next one, as a program run per
  // pass would: every start skips the lines consumed so far.
  OnePassThenChain,
  // Every pass in this process, each with fresh arrays and leaving after it
  // the same run files and pass state as a separate run would.
  AllPasses,
};

// The pass state kept in "ZXYXLEFX.$$$" between passes.
struct SortPassState {
  int32_t consumed = 0;  // key lines consumed by all completed passes
  int32_t runs = 0;      // run files written so far
  double comparisons = 0;
  double exchanges = 0;
  double lastDisplay = 0;
};

// Key lines after which a chunk ends: the 2000 of the PC for a job of up to
// 40,000 key lines (its 20 runs); above that option 1 takes up to 1,000,000
// keys a chunk, so that far fewer runs are written and merged. Option 3
// keeps 2000: its partition is quadratic in runs of equal keys. A job of
// fewer key lines is one chunk that ends with the key file, in one pass.
int32_t chunkCapacity(char option, int32_t recordCount);

// Runs the sort from the hand-off file in the current directory and the work
// files on the job's work drive. Ends by chainTo: "KORVINE2.EXE" after a pass
// in OnePassThenChain mode, "KORVINE3.EXE" when the sort is complete.
// File errors are RuntimeError codes for the common error handler.
[[noreturn]] void runSortPasses(PassMode mode);

}  // namespace korvinex::korvine2
