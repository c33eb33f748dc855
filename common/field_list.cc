/*
 * Lays out the numbered list row by row: fieldListLine pairs entry i with entry i + 20, and
 * printFieldList writes as many rows as the left column needs.
 */
#include "common/field_list.h"

#include <algorithm>

#include "common/format.h"

namespace korvinex {

namespace {

constexpr int kRowsPerColumn = 20;
constexpr int kRightColumn = 41;  // screen column of the right half (print position 42)

constexpr int kNumberWidth = 3;  // "##)"

// "##" number, ")" and the entry cut or filled to the list width.
void appendEntry(std::string& line, int number, const std::string& entry) {
  std::string digits = std::to_string(number);
  if (digits.size() < 2) line += ' ';
  line += digits;
  line += ')';
  appendFittedText(line, entry, kFieldListWidth);
}

}  // namespace

std::string fieldListLine(std::span<const std::string> entries, int i) {
  int n = static_cast<int>(entries.size());
  std::string line;
  // A row outside 1..n gives an empty line, which also keeps the index i - 1 in range.
  if (i < 1 || i > n) return line;
  appendEntry(line, i, entries[i - 1]);
  if (i + kRowsPerColumn <= n) {
    // The left half takes 3 + 34 = 37 columns, so 41 - 37 = 4 blanks bring the right number to
    // column 41.
    line.append(kRightColumn - kNumberWidth - kFieldListWidth, ' ');
    appendEntry(line, i + kRowsPerColumn, entries[i + kRowsPerColumn - 1]);
  }
  return line;
}

void printFieldList(PrintStatements& out, std::span<const std::string> entries) {
  int rows = std::min<int>(kRowsPerColumn, static_cast<int>(entries.size()));
  for (int i = 1; i <= rows; ++i) {
    out.text(fieldListLine(entries, i));
    out.newLine();
  }
}

}  // namespace korvinex
