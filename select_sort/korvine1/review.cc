#include "select_sort/korvine1/review.h"

namespace korvinex::korvine1 {

// Until the review dialogue is written every record is included.
ReviewOutcome reviewRecord(ReviewState& /*state*/, const Record& /*record*/,
                           int32_t /*recordNumber*/, const Korvine1Job& /*job*/) {
  return ReviewOutcome::Include;
}

}  // namespace korvinex::korvine1
