/*
 * Tests the menu answers and the fixed screens with scripted keys and a captured screen. The
 * answer parser and the page texts are called directly, while the start menu and the session end
 * run against the scripted console, whose bell count and rows are then examined.
 */
#include "korvinex/main_menu.h"

#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/testing/scripted_console.h"
#include "korvinex/info_pages.h"
#include "korvinex/start_menu.h"
#include "korvinex/welcome.h"

namespace korvinex::main_program {
namespace {

TEST(MainMenuOption, OnlyTheExactTextsOneToEleven) {
  struct Case {
    const char* answer;
    int option;
  };
  // A numeric parser would take "03", "+1" or " 3"; comparing whole texts refuses them.
  const Case cases[] = {{"1", 1},  {"9", 9},   {"10", 10}, {"11", 11}, {"0", 0},
                        {"12", 0}, {"1.5", 0}, {" 3", 0},  {"3 ", 0},  {"3x", 0},
                        {"03", 0}, {"", 0},    {"Q", 0},   {"MON", 0}, {"+1", 0}};
  for (const Case& c : cases) EXPECT_EQ(mainMenuOption(c.answer), c.option) << c.answer;
}

TEST(Screens, BannerAndInformationPagesFitTheScreen) {
  bool release = false;
  for (int row = 0; row < 22; ++row) {
    EXPECT_LE(bannerLine(row).size(), 79u) << "banner row " << row;
    if (bannerLine(row).find("Release  7.9S") != std::string_view::npos) release = true;
  }
  EXPECT_TRUE(release);
  for (int page = 1; page <= kInfoPageCount; ++page) {
    auto lines = infoPage(page);
    // Text begins at row 2, so 20 lines reach row 21.
    EXPECT_LE(lines.size(), 20u) << "page " << page << " runs into the prompt row";
    for (std::string_view line : lines) {
      EXPECT_LE(line.size(), 69u) << "page " << page << " crosses the frame: " << line;
    }
  }
}

TEST(StartMenu, AnExtendedKeyIsNoChoice) {
  testing::ScratchDirectory dir;
  // Alt-N comes as scan code 49, the code of "1".
  testing::ScriptedConsole screen(
      std::string("\0"
                  "1"
                  "1",
                  3));
  // The script is three characters, with its length given because of the leading NUL. The NUL and
  // first "1" form one refused key; the second "1" is the real choice.
  startMenu();
  EXPECT_EQ(screen.bells(), 1);
}

TEST(EndSession, ClosingLineWithoutBannerWhenChainedBack) {
  testing::ScratchDirectory dir;
  testing::ScriptedConsole screen("");
  Session session;  // no banner image: KORVINEX came back from a module
  EXPECT_THROW(endSession(session), ProgramEnd);
  EXPECT_EQ(screen.row(23), "KORVINEX SESSION ENDED");
  // Any reveal output would leave text above row 23.
  for (int row = 0; row < 23; ++row) EXPECT_EQ(screen.row(row), "") << row;
}

}  // namespace
}  // namespace korvinex::main_program
