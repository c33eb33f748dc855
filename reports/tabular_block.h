// The tabular block format: up to 3 fields (80 columns) or 5 (132) side by
// side in columns of 26 characters, each wrapped into lines of 21. The first
// pass is a label format into the work file "xwryy.$$$"; the second pass,
// run before the report menu shows again, lays each record's block out in
// its columns and prints it in numbered pages.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "reports/report_design.h"

namespace korvinex::korvine6 {

// "80 or 132 character wide output?": exactly 80 (3 items) or 132 (5).
void askBlockWidth(ReportDesign& design);

// A record block of the work file laid out as the rows it prints: the
// first lines of its fields side by side, then the further lines of each
// field in its column, and a blank row when any field had further lines.
// Cells are 26 characters; a block has one line per field that starts with
// ":". The table is reused from block to block.
struct BlockTable {
  std::vector<std::string> rows;
  size_t rowCount = 0;
  std::vector<std::vector<std::string_view>> further;  // per column
};
void layOutBlock(std::span<const std::string> lines, size_t columns, BlockTable& table);

// The second pass: title, printer, then every block of "xwryy.$$$" under
// the column headings (the fields' prompts), 52 lines a page of 66. ESC
// ends it after the block being printed. The work file is deleted.
void printBlockReport(const std::vector<std::string>& headings);

}  // namespace korvinex::korvine6
