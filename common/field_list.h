// The numbered two-column list of up to 40 fields shown on design screens:
// fields 1 to 20 on the left, 21 to 40 on the right from column 41, each
// entry cut or filled to 34 characters.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "common/console.h"

namespace korvinex {

inline constexpr int kFieldListWidth = 34;

// The entries of the list, field 1 first: a record's fields, or the texts a
// design screen shows for them.
using FieldTable = std::vector<std::string>;

// The text of the list line for row i (1..20) of n entries, as the print
// statements write it: "##" number, ")", the entry in 34 columns, and for
// i + 20 <= n the same for entry i + 20 from column 41. No line end.
std::string fieldListLine(std::span<const std::string> entries, int i);

// Writes the list of all entries (at most 40) to the print statements, one
// line per row, each ended: from the cursor on the screen, or to the printer.
void printFieldList(PrintStatements& out, std::span<const std::string> entries);

}  // namespace korvinex
