/*
 * Checks how a saved region is played back onto the screen: the picture it ends with, the trail
 * colours seen on the way, and the refusal of a picture from another video mode. Each test saves a
 * region, changes the screen so that the old content cannot satisfy the checks, then calls
 * revealRegion and compares the screen model. The trail is gone once the reveal ends, so those two
 * tests read the screen log instead.
 */
#include "common/reveal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/console.h"
#include "common/testing/console_cases.h"
#include "common/testing/scripted_console.h"
#include "common/testing/test_support.h"

namespace korvinex {
namespace {

using testing::paint;
using testing::ScriptedConsole;
using testing::testConsole;

struct RevealCase {
  int trailMode, stepsPerLayer, direction, originRow, originColumn;
};

TEST(ConsoleReveal, EndsOnExactlyTheSavedPicture) {
  const std::vector<RevealCase> cases = {
      {-2, 3, 0, 4, 20},     // the welcome screen's call
      {-2, 3, 0, 100, 100},  // origin clamped to the bottom-right corner
      {-1, 2, 0, 0, 0},     {1, 1, 0, 5, 5},    {2, 0, 0, 3, 10},
      {0, 0, 0, 2, 2},      {-2, 3, 5, 4, 20},  // a positive direction counts as 0
      {-2, 3, -1, 4, 20},   {1, 2, -1, 0, 39},  {-2, 1, 0, -1, 10},
      {-2, 1, 0, 3, -1},    {2, 2, -1, -1, -1},
  };
  for (const RevealCase& k : cases) {
    // A fresh console for each case, so that no picture or trail carries over from the case
    // before.
    ScriptedConsole s("", testConsole());
    Console& c = s.console();
    paint(s.console().model());
    // Nine rows from 2 and forty columns from 5, so the region covers rows 2 to 10 and columns 5
    // to 44.
    std::string region = c.saveRegion(2, 5, 9, 40);
    std::string whole = c.saveScreen();
    c.clearScreen();
    // Column 4 touches the region's left edge, so a reveal that strays one column too far
    // overwrites a marker.
    for (int r = 2; r < 11; ++r) c.model().at(r, 4) = {'#', 0x42};  // outside the region
    c.setRevealColours({0x0B, 0x13, 0x35, 0x44, 0x53, 0x62, 0x71});
    EXPECT_EQ(c.revealRegion(region, {5, k.trailMode, k.stepsPerLayer, k.direction, k.originRow,
                                      k.originColumn}),
              0);
    for (int r = 0; r < kRows; ++r)
      for (int col = 0; col < kColumns; ++col) {
        bool inside = r >= 2 && r < 11 && col >= 5 && col < 45;
        const ScreenModel::Cell& cell = c.model().at(r, col);
        // One mode byte comes first, then two bytes a cell. With 80 columns, row 2 column 5 is
        // cell 165 and its character is at byte 331.
        size_t i = 1 + 2 * (r * kColumns + col);
        if (inside) {
          ASSERT_EQ(cell.character, static_cast<uint8_t>(whole[i])) << r << "," << col;
          ASSERT_EQ(cell.attribute, static_cast<uint8_t>(whole[i + 1])) << r << "," << col;
        } else if (col == 4 && r >= 2 && r < 11) {
          ASSERT_EQ(cell.character, '#');
          ASSERT_EQ(cell.attribute, 0x42);
        } else {
          ASSERT_EQ(cell.character, ' ') << r << "," << col;
        }
      }
  }
}

TEST(ConsoleReveal, TrailShowsTheRevealColoursOnTheWay) {
  // With a step delay of 500 ms every step is in the screen log.
  testing::ScratchDirectory dir;
  ScriptedConsole s("", testConsole("log.txt", true));
  Console& c = s.console();
  paint(s.console().model());
  std::string region = c.saveRegion(0, 0, 10, 30);
  c.clearScreen();
  c.setRevealColours({0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77});
  EXPECT_EQ(c.revealRegion(region, {500, -1, 2, 0, 5, 15}), 0);
  std::string log = testing::readHostFile("log.txt");
  for (const char* colour : {"77", "44", "11"})
    EXPECT_NE(log.find(std::string(colour) + colour + colour), std::string::npos) << colour;
  // The first snapshot shows the origin in the top layer's colour only.
  std::string first = log.substr(0, log.find("=== ", 4));
  EXPECT_EQ(first.find("11"), std::string::npos);
  EXPECT_NE(first.find("77"), std::string::npos);
}

TEST(ConsoleReveal, XorTrailLeavesFormerAttributeXorColour) {
  // A one-cell region: each layer passes the cell at its first step, so after
  // layers 7 down to z it shows the former attribute XOR colour z. A step
  // delay of 500 ms puts every step into the screen log.
  testing::ScratchDirectory dir;
  ScriptedConsole s("", testConsole("log.txt", true));
  Console& c = s.console();
  c.model().at(0, 0) = {'Q', 0x1E};
  std::string region = c.saveRegion(0, 0, 1, 1);
  // The reveal must find 0x07 here as the former attribute, while the saved picture holds 0x1E.
  c.model().at(0, 0) = {'.', 0x07};
  // One bit for each layer, so each logged value names the layer that left it.
  c.setRevealColours({0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40});
  EXPECT_EQ(c.revealRegion(region, {500, -2, 1, 0, 0, 0}), 0);
  EXPECT_EQ(c.model().at(0, 0).character, 'Q');
  EXPECT_EQ(c.model().at(0, 0).attribute, 0x1E);
  std::string log = testing::readHostFile("log.txt");
  std::vector<std::string> firstCells;
  // The attributes of a row stand on the line after its characters, so the first cell's two hex
  // digits open the second line below each header.
  for (size_t at = 0; (at = log.find("=== ", at)) != std::string::npos; ++at) {
    size_t row0 = log.find('\n', at) + 1;
    size_t attrs = log.find('\n', row0) + 1;
    firstCells.push_back(log.substr(attrs, 2));
  }
  // Each layer works from the former attribute, not from the layer before: 07 XOR 40 is 47, then
  // 07 XOR 20 is 27, down to 07 XOR 01, which is 06.
  EXPECT_EQ(firstCells, (std::vector<std::string>{"47", "27", "17", "0F", "03", "05", "06"}));
}

TEST(ConsoleReveal, RefusesAPictureOfAnotherMode) {
  ScriptedConsole s("", testConsole());
  Console& c = s.console();
  paint(s.console().model());
  std::string region = c.saveRegion(0, 0, 5, 5);
  c.clearScreen();
  // A refused mode comes back as the result, and the screen must still be blank.
  for (char mode : {'\x04', '\x06', '\x01', '\x13'}) {
    region[0] = mode;
    EXPECT_EQ(c.revealRegion(region, {0, -2, 3, 0, 0, 0}), mode);
    EXPECT_EQ(c.model().at(0, 0).character, ' ');
  }
  region[0] = 7;
  EXPECT_EQ(c.revealRegion(region, {0, -2, 3, 0, 0, 0}), 0);
  EXPECT_EQ(c.model().at(0, 0).character, 'A');
}

}  // namespace
}  // namespace korvinex
