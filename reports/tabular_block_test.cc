#include "reports/tabular_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/console.h"
#include "common/word_wrap.h"

namespace korvinex::korvine6 {
namespace {

// The lines the first pass writes for one record: each value after ": ",
// further pieces of 21 after two blanks.
class Lines : public PrintStatements {
 public:
  std::vector<std::string> lines{""};

 protected:
  void emit(std::string_view bytes) override {
    for (char c : bytes) {
      if (c == '\n') {
        lines.back().pop_back();  // the CR
        lines.emplace_back();
      } else {
        lines.back() += c;
      }
    }
  }
  void emitLineEnd() override { emit("\r\n"); }
};

std::vector<std::string> blockOf(const std::vector<std::string>& values) {
  Lines out;
  for (const std::string& value : values) printWrapped(out, 1, ": ", value, 3, 24);
  out.lines.pop_back();
  return out.lines;
}

std::string cells(const std::vector<std::string>& texts) {
  std::string row;
  for (const std::string& text : texts) row += text + std::string(26 - text.size(), ' ');
  return row;
}

TEST(BlockLayout, RowsOfEachBlock) {
  struct Case {
    std::vector<std::string> values;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      // 1, 3 and 2 lines: a first row, two rows, and a blank row.
      {{"A", "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG", "TWO LINES OF TEXT HERE"},
       {cells({": A", ": THE QUICK BROWN FOX ", ": TWO LINES OF TEXT "}),
        cells({"", "  JUMPS OVER THE LAZY ", "  HERE"}), cells({"", "  DOG", ""}),
        cells({"", "", ""})}},
      // One line each: no blank row.
      {{"ONE", "TWO", "THREE"}, {cells({": ONE", ": TWO", ": THREE"})}},
      // 21 characters stay on the first line; 22 without a break do not.
      {{std::string(21, 'x'), std::string(22, 'y')},
       {cells({": " + std::string(21, 'x'), ": " + std::string(21, 'y')}), cells({"", "  y"}),
        cells({"", ""})}},
      // An empty value still has its first line.
      {{"", "B"}, {cells({": ", ": B"})}},
  };
  BlockTable table;  // reused, as from block to block
  for (const Case& c : cases) {
    layOutBlock(blockOf(c.values), c.values.size(), table);
    EXPECT_EQ(std::vector<std::string>(table.rows.begin(), table.rows.begin() + table.rowCount),
              c.rows)
        << c.values[0];
  }
}

// A value as long as a field can be is held whole: nothing of it is left to
// be read as the next block.
TEST(BlockLayout, TheLongestValueIsOneBlock) {
  const std::vector<std::string> lines = blockOf({"A", std::string(32760, 'z'), "B"});
  ASSERT_EQ(lines.size(), 2u + 1560u);
  BlockTable table;
  layOutBlock(lines, 3, table);
  EXPECT_EQ(table.rowCount, 1u + 1559u + 1u);
  EXPECT_EQ(table.rows[1559], cells({"", "  " + std::string(21, 'z'), ""}));
}

}  // namespace
}  // namespace korvinex::korvine6
