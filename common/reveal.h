// The reveal animation: a saved region (Console::saveRegion) drawn back
// onto the screen in steps, growing from a cell to the region's borders,
// with trails of the reveal colours before the picture itself.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

namespace korvinex {

class ScreenModel;

// How revealRegion redisplays a region: the pause after each step (ms), the
// trail mode, the steps of one layer, the direction, and the cell the
// picture grows from.
struct RevealSteps {
  int stepDelay = 0;
  int trailMode = 0;
  int stepsPerLayer = 1;
  int direction = 0;
  int originRow = 0;
  int originColumn = 0;
};

// What the animation draws on: the screen model, the colours of the trail's
// layers (1 to 7, as setRevealColours sets them; 0 and 8 are the picture),
// a refresh of the screen after each step and the pause between steps.
struct RevealScreen {
  ScreenModel& model;
  const std::array<uint8_t, 9>& colours;
  std::function<void(bool force)> refresh;
  std::function<void(int ms)> delayMs;
};

// Console::revealRegion: ends on exactly the saved picture and returns 0,
// or returns the saved mode and draws nothing when it does not fit mode 3.
int revealSavedRegion(RevealScreen& screen, std::string_view saved, const RevealSteps& steps);

}  // namespace korvinex
