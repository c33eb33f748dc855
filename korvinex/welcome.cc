#include "korvinex/welcome.h"

#include <array>
#include <string>

#include "common/console.h"

namespace korvinex::main_program {

namespace {

// Rows 0 to 21 of the welcome screen: the name lettered in at signs between
// bands of equals signs, the subtitle, the welcome line and the release.
constexpr std::array<std::string_view, 22> kBanner = {
    "===============================================================================",
    "",
    "             @   @   @@@   @@@@   @   @  @@@@@  @   @  @@@@@  @   @",
    "             @  @   @   @  @   @  @   @    @    @@  @  @       @ @",
    "             @@@    @   @  @@@@   @   @    @    @ @ @  @@@@     @",
    "             @  @   @   @  @  @    @ @     @    @  @@  @       @ @",
    "             @   @   @@@   @   @    @    @@@@@  @   @  @@@@@  @   @",
    "",
    "===============================================================================",
    "",
    "                      A Data Manager and Files Processor",
    "         for Mailing Lists and Business Files in Comma-Delimited Form",
    "",
    "             SORT - SELECT - MERGE - LIST - LABEL - ENTER - UPDATE",
    "",
    "                              Welcome to KORVINEX",
    "",
    "                                 Release  7.9S",
    "",
    "",
    "",
    "===============================================================================",
};

constexpr std::string_view kTouchAnyKey = "Touch Any Key to Begin..........................";
constexpr std::string_view kTouchAnyKeyLower = "Touch any Key to Begin..........................";

constexpr int kStepDelay = 5;
constexpr int kTrailMode = -2;
constexpr int kStepsPerLayer = 3;

// A key is waiting at a check of the welcome loop: any byte counts, since
// only a key can end the loop.
bool keyAtCheck() {
  if (!console().terminal().anyKeyPending()) return false;
  console().readKey();
  return true;
}

// The bar of reverse blanks under the picture. Drawn by hand, not with
// promptBar: that one throws away the keys typed ahead, and a key touched
// while the banner grows must end the loop at the check that follows.
void drawBareBar() {
  Console& c = console();
  c.moveCursor(23, 0);
  c.printAttr(std::string(79, ' '), c.barAttribute());
  c.moveCursor(23, 0);
  c.clearBelow();
}

// One reveal round: the picture grows from the origin, the bare bar, the
// touch-a-key line for half a second. Only the first round of a pass looks
// for a key before its reveal. True when a key ended the loop.
bool revealRound(const std::string& banner, int row, int column, std::string_view touch,
                 bool checkFirst) {
  Console& c = console();
  if (checkFirst && keyAtCheck()) return true;
  c.revealRegion(banner, {.stepDelay = kStepDelay,
                          .trailMode = kTrailMode,
                          .stepsPerLayer = kStepsPerLayer,
                          .originRow = row,
                          .originColumn = column});
  drawBareBar();
  if (keyAtCheck()) return true;
  c.moveCursor(23, 0);
  c.printAttr(touch, 0x70);
  c.delayMs(500);
  c.clearScreen();
  return false;
}

}  // namespace

std::string_view bannerLine(int row) { return kBanner.at(row); }

void revealBanner(std::string_view bannerImage) {
  console().revealRegion(bannerImage, {.stepDelay = kStepDelay,
                                       .trailMode = kTrailMode,
                                       .stepsPerLayer = kStepsPerLayer,
                                       .originRow = 24,
                                       .originColumn = 40});
}

void welcomeLoop(Session& session) {
  Console& c = console();
  for (;;) {
    if (keyAtCheck()) return;
    c.clearScreen();
    for (int row = 0; row < static_cast<int>(kBanner.size()); ++row) {
      c.moveCursor(row, 0);
      c.printNormal(kBanner[row]);
    }
    session.bannerImage = c.saveRegion(0, 0, 24, 80);
    c.delayMs(kMessagePauseMs);
    c.clearScreen();
    // From the middle of the bottom edge, the top-left corner and the
    // bottom-right corner (origins beyond the picture are clamped to it).
    if (revealRound(session.bannerImage, 24, 40, kTouchAnyKey, true)) return;
    if (revealRound(session.bannerImage, 0, 0, kTouchAnyKeyLower, false)) return;
    if (revealRound(session.bannerImage, 80, 80, kTouchAnyKey, false)) return;
  }
}

}  // namespace korvinex::main_program
