/*
 * Turns screen cells into the bytes of a saved picture and back. Writer, reader and cell size all
 * follow the character set in use, so a picture must be read under the set it was written in.
 */
#include "common/saved_screen.h"

#include "common/charset.h"

namespace korvinex {

bool fitsMode3(int savedMode) { return savedMode == 2 || savedMode == 3 || savedMode == 7; }

size_t savedCellBytes() { return utf8Charset() ? 9 : 2; }

void appendSavedCell(std::string& saved, const ScreenModel::Cell& cell) {
  if (!utf8Charset()) {
    saved += static_cast<char>(cell.character);
    saved += static_cast<char>(cell.attribute);
    return;
  }
  saved += static_cast<char>(cell.attribute);
  // Lowest byte first: U+20AC is stored as AC 20 00 00.
  for (char32_t v : {cell.character, cell.mark})
    for (int shift = 0; shift < 32; shift += 8) saved += static_cast<char>((v >> shift) & 0xFF);
}

ScreenModel::Cell savedCellAt(std::string_view saved, size_t at) {
  auto byte = [&](size_t i) { return static_cast<uint8_t>(saved[at + i]); };
  if (!utf8Charset()) return {byte(0), byte(1)};
  auto word = [&](size_t from) {
    char32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v |= static_cast<char32_t>(byte(from + i)) << (8 * i);
    return v;
  };
  // Attribute at byte 0, character at 1 to 4, mark at 5 to 8.
  ScreenModel::Cell cell{word(1), byte(0)};
  cell.mark = word(5);
  return cell;
}

}  // namespace korvinex
