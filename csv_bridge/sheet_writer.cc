#include "csv_bridge/sheet_writer.h"

#include <string_view>

namespace korvinex::csv {

namespace {

bool needsQuotes(std::string_view cell) {
  // A cell that starts with a byte-order mark would lose it at the start of
  // the sheet, where readers drop the mark.
  if (cell.starts_with("\xEF\xBB\xBF")) return true;
  for (char c : cell)
    if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
  return false;
}

}  // namespace

void appendSheetRow(std::string& out, const std::vector<std::string>& cells) {
  if (cells.size() == 1 && cells[0].empty()) {
    out += "\"\"\r\n";
    return;
  }
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) out += ',';
    const std::string& cell = cells[i];
    if (!needsQuotes(cell)) {
      out += cell;
      continue;
    }
    out += '"';
    for (char c : cell) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  out += "\r\n";
}

}  // namespace korvinex::csv
