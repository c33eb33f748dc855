// Writes rows as spreadsheets read CSV: cells separated by commas, a cell
// between double quotes only where it must be (a comma, a double quote,
// doubled, or a line break in it, or a byte-order mark at its start), every
// row ended by CR LF.
#pragma once

#include <string>
#include <vector>

namespace korvinex::csv {

// Appends one row and its CR LF to OUT. A row of one empty cell is written
// as "" so that it is not taken for a blank line, which is no row.
void appendSheetRow(std::string& out, const std::vector<std::string>& cells);

}  // namespace korvinex::csv
