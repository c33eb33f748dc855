// A data record read as one line: the line is split into its items by the
// item rules of the record layer, and the record is accepted only when it
// holds exactly N items, the first N-1 each ended by a comma and the last by
// the line's end. So record k is always line k of the file, which the output
// stage relies on when it copies records, and a record with an extra comma,
// a missing one or an unbalanced quote is found where it is instead of
// shifting every later record.
#pragma once

#include <string_view>

#include "common/record.h"

namespace korvinex::korvine1 {

// Splits line (as readLine returns it: no LF, one CR before it removed) into
// fieldCount items. A quoted item ends at the next quote, and what follows
// it up to the comma is dropped. Returns false when the line does not hold
// exactly fieldCount items, the last ended by the line's end, or when a CR
// is left in it; record is then partly filled.
bool splitRecordLine(std::string_view line, int fieldCount, Record& record);

}  // namespace korvinex::korvine1
