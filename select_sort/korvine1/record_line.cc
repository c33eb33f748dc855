#include "select_sort/korvine1/record_line.h"

#include <string>

namespace korvinex::korvine1 {

namespace {

// Position of the first a or b at or after from, or the size: one pass over
// the bytes (find_first_of looks each byte up in the set).
size_t findEither(std::string_view text, size_t from, char a, char b) {
  const char* p = text.data();
  for (size_t i = from; i < text.size(); ++i) {
    if (p[i] == a || p[i] == b) return i;
  }
  return text.size();
}

}  // namespace

bool splitRecordLine(std::string_view line, int fieldCount, Record& record) {
  record.resize(static_cast<size_t>(fieldCount));
  const size_t n = line.size();
  size_t pos = 0;
  for (int k = 0; k < fieldCount; ++k) {
    std::string& item = record[static_cast<size_t>(k)];
    if (pos < n && line[pos] == '"') {
      size_t close = findEither(line, pos + 1, '"', '\r');
      item.assign(line.substr(pos + 1, close - pos - 1));
      pos = close;
      if (pos < n && line[pos] == '"') {
        pos = findEither(line, pos + 1, ',', '\r');
      }
    } else {
      size_t end = findEither(line, pos, ',', '\r');
      item.assign(line.substr(pos, end - pos));
      pos = end;
    }
    const bool last = k == fieldCount - 1;
    if (pos < n && line[pos] == ',') {
      if (last) return false;  // more items than fields
      ++pos;
      continue;
    }
    // The item ended at the line's end, or at a CR left inside the line (a
    // bare CR, or a CR before the CR LF): such a line is not one record as
    // the item reader sees it, which would take the byte after the CR too.
    return last && pos == n;
  }
  return false;  // no fields asked for
}

}  // namespace korvinex::korvine1
