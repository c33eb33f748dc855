// The sort keys of a job (options 1 and 3): the major sort field
// with its qualifier (L last name, Z ZIP, D and E dates), the basis, the
// characters taken for the key, up to two lesser fields and the order. Lesser
// fields go to "MLTXSRTX.$$$" on the work drive.
#pragma once

#include <string>

#include "korvinex/session.h"

namespace korvinex::main_program {

// Asks the sort questions after the record display; fills sortField,
// sortQualifier, sortBasis, sortCharacters and sortOrder of session.job and,
// when lesser fields are chosen, marks them in session.fieldTable and writes
// "MLTXSRTX.$$$" on the job's work drive. ESC at the basis or the order
// question, or an empty major field or characters answer, throws BackToMenu.
void askSortKeys(Session& session);

// The field-table entry of a chosen sort field: its first 18 characters,
// filled with blanks to 18, then the mark ("..MAJ SORT", "..2ND SORT",
// "..3RD SORT").
std::string markedEntry(const std::string& entry, const char* mark);

}  // namespace korvinex::main_program
