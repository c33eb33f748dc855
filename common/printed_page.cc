/*
 * Finishes a sheet on any print destination, by one form feed or by line ends.
 */
#include "common/printed_page.h"

#include "common/printer.h"

namespace korvinex {

void endPrintedPage(PrintStatements& out, int linesPrinted, int pageLength) {
  if (pagesEndWithFormFeed()) {
    out.text("\f");
    return;
  }
  // With 60 of 66 lines printed this adds six; a full page adds none.
  for (int line = linesPrinted; line < pageLength; ++line) out.newLine();
}

}  // namespace korvinex
