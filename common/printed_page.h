// The end of a printed page: the paper moved to the top of the next sheet.
#pragma once

#include "common/console.h"

namespace korvinex {

// Ends a page of PAGE_LENGTH lines of which LINES_PRINTED are printed: a
// form feed where pages end with one (pagesEndWithFormFeed, for sheets that
// are not 66 lines), else the empty lines that fill it to its length.
void endPrintedPage(PrintStatements& out, int linesPrinted, int pageLength);

}  // namespace korvinex
