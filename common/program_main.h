// The frame every program's main runs in: the console on the right terminal,
// signals, the common error handler around everything, and the hand-off of a
// chain (files closed, look-ahead keys passed on, exec).
#pragma once

#include <functional>
#include <string>

#include "common/error_screen.h"

namespace korvinex {

struct ProgramInfo {
  std::string name;             // "KORVINEX", "KORVINE1", ... (screen log name)
  uint8_t barAttribute = 0x70;  // 0x70 KORVINEX, 0x17 KORVINE4 and KORVINE6
  ErrorScreenStyle errorStyle;
  // Modules: going back to the main menu closes all files and chains KORVINEX.EXE.
  bool backToMenuChainsMain = true;
  // The names the error screen lists; the program keeps it current.
  NamesUsed* namesUsed = nullptr;
};

// Runs body inside the frame and returns the exit status for main. A
// ChainRequest closes every channel and execs the program (not returning).
int programMain(const ProgramInfo& info, const std::function<void()>& body);

}  // namespace korvinex
