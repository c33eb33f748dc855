#include "select_sort/korvine1/record_line.h"

#include <string>

namespace korvinex::korvine1 {

bool splitRecordLine(std::string_view line, int fieldCount, Record& record) {
  record.resize(static_cast<size_t>(fieldCount));
  const size_t n = line.size();
  size_t pos = 0;
  for (int k = 0; k < fieldCount; ++k) {
    std::string& item = record[static_cast<size_t>(k)];
    if (pos < n && line[pos] == '"') {
      size_t close = line.find_first_of("\"\r", pos + 1);
      if (close == std::string_view::npos) close = n;
      item.assign(line.substr(pos + 1, close - pos - 1));
      pos = close;
      if (pos < n && line[pos] == '"') {
        size_t end = line.find_first_of(",\r", pos + 1);
        pos = end == std::string_view::npos ? n : end;
      }
    } else {
      size_t end = line.find_first_of(",\r", pos);
      if (end == std::string_view::npos) end = n;
      item.assign(line.substr(pos, end - pos));
      pos = end;
    }
    const bool last = k == fieldCount - 1;
    if (pos < n && line[pos] == ',') {
      if (last) return false;  // more items than fields
      ++pos;
      continue;
    }
    // The item ended the line: at its end, or at a CR (which takes the next
    // byte with it); nothing may follow.
    if (!last) return false;
    if (pos < n) pos += 2;
    return pos >= n;
  }
  return false;  // no fields asked for
}

}  // namespace korvinex::korvine1
