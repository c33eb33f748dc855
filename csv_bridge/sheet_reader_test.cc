#include "csv_bridge/sheet_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "csv_bridge/refusal.h"

namespace korvinex::csv {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// A source handing out the bytes CHUNK at a time, so that every state of the
// reader meets the end of its buffer.
SheetReader::Source bytesSource(const std::string& bytes, size_t chunk) {
  auto pos = std::make_shared<size_t>(0);
  return [bytes, chunk, pos](char* buffer, size_t size) {
    const size_t n = std::min({chunk, size, bytes.size() - *pos});
    std::memcpy(buffer, bytes.data() + *pos, n);
    *pos += n;
    return n;
  };
}

Rows readAll(const std::string& bytes, size_t chunk, std::vector<int64_t>* rowLines = nullptr,
             SheetLimits limits = {}) {
  SheetReader reader("S.CSV", bytesSource(bytes, chunk), limits);
  Rows rows;
  std::vector<std::string> cells;
  while (reader.next(cells)) {
    rows.push_back(cells);
    if (rowLines) rowLines->push_back(reader.row());
  }
  return rows;
}

TEST(SheetReader, RowsAndCellsAsSpreadsheetsWriteThem) {
  struct Case {
    std::string bytes;
    Rows rows;
  };
  const std::vector<Case> cases = {
      {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
      {"a,b\nc,d", {{"a", "b"}, {"c", "d"}}},            // LF, and a last line without an end
      {"a,b\rc,d\r", {{"a", "b"}, {"c", "d"}}},          // a bare CR ends a row too
      {"\xEF\xBB\xBFName\r\nx\r\n", {{"Name"}, {"x"}}},  // the byte-order mark is dropped
      {"\"a,b\",\"say \"\"hi\"\"\",\"\"\r\n", {{"a,b", "say \"hi\"", ""}}},
      {"\"two\r\nlines\",x\r\n", {{"two\r\nlines", "x"}}},  // a line break inside quotes
      {",,\r\n", {{"", "", ""}}},
      {"a,\n", {{"a", ""}}},
      {"\"\"\r\n", {{""}}},                      // one empty cell, not a blank line
      {"a\r\n\r\n\nb\r\n\r\n", {{"a"}, {"b"}}},  // blank lines are no rows
      {"  lead, trail  ,x\"y\r\n", {{"  lead", " trail  ", "x\"y"}}},  // kept as they stand
      {"\xEF\xBB\xBF", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    for (size_t chunk : {size_t{1}, size_t{2}, size_t{1} << 20})
      EXPECT_EQ(readAll(c.bytes, chunk), c.rows) << c.bytes << " chunk " << chunk;
  }
}

TEST(SheetReader, RowNumbersCountEveryLineOfTheSheet) {
  std::vector<int64_t> lines;
  readAll("h\r\n\r\n\"a\r\nb\"\r\n\"c\nd\re\"\nf\r\n", 1, &lines);
  EXPECT_EQ(lines, (std::vector<int64_t>{1, 3, 5, 8}));
}

TEST(SheetReader, MalformedSheetsAndOverlongRowsAreRefusedWhereTheyAre) {
  struct Case {
    std::string bytes;
    std::string message;
  };
  SheetLimits limits;
  limits.cells = 3;
  limits.cellBytes = 4;
  limits.cellBytesShown = 4;
  const std::vector<Case> cases = {
      {"a\r\n\"b\"c\r\n", "S.CSV row 2, column 1: text after the closing quote of a cell"},
      {"a,\"b\r\n", "S.CSV row 1, column 2: a quoted cell that never ends"},
      {"a,b,c,d\r\n", "S.CSV row 1: more than 3 columns"},
      {"a,abcde\r\n", "S.CSV row 1, column 2: a cell over 4 bytes"},
      {"\"ab\"\"cd\"\r\n", "S.CSV row 1, column 1: a cell over 4 bytes"},
  };
  for (const Case& c : cases) {
    for (size_t chunk : {size_t{1}, size_t{1} << 20}) {
      try {
        readAll(c.bytes, chunk, nullptr, limits);
        ADD_FAILURE() << "not refused: " << c.bytes;
      } catch (const Refusal& refusal) {
        EXPECT_EQ(refusal.message, c.message) << c.bytes;
      }
    }
  }
}

}  // namespace
}  // namespace korvinex::csv
