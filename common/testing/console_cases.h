// For the console's tests (console, print statements, reveal): a console of
// their own program name, and a screen picture to recognise.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "common/console.h"
#include "common/testing/scripted_console.h"

namespace korvinex::testing {

// The console tests' own program name, and no screen log unless asked for.
inline ScriptedConsole::Options testConsole(std::string log = "", bool attributes = false) {
  return {.program = "KTEST", .screenLog = std::move(log), .logAttributes = attributes};
}

// Fills the screen with a recognisable picture: every cell its own
// character and attribute.
inline void paint(ScreenModel& m) {
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c)
      m.at(r, c) = {static_cast<uint8_t>('A' + (r + c) % 26), static_cast<uint8_t>(r * 7 + c)};
}

}  // namespace korvinex::testing
