#include "select_sort/korvine1/move_fields.h"

#include "common/dos.h"
#include "common/record_file.h"

namespace korvinex::korvine1 {

// Until the move-fields dialogue is written the option goes back to the menu.
void runMoveFields(const Korvine1Job& /*job*/) {
  closeAllFiles();
  chainTo("KORVINEX.EXE");
}

}  // namespace korvinex::korvine1
