// The frame every program's main runs in: the console on the right terminal,
// the common error handler around everything, going back to the main menu,
// and the hand-off of a chain (files closed, look-ahead keys passed on, exec).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/error_screen.h"

namespace korvinex {

// The main program, to which every module goes back.
inline constexpr std::string_view kMainProgram = "KORVINEX.EXE";

// The way back from a module to KORVINEX's main menu: every file closed (an
// output not yet closed by its writer is dropped, the old file kept), then
// KORVINEX chained. What a module does first (its history, its break
// handling, its work files) it does before.
[[noreturn]] void backToKorvinex();

struct ProgramInfo {
  std::string name;             // "KORVINEX", "KORVINE1", ... (screen log name)
  uint8_t barAttribute = 0x70;  // 0x70 KORVINEX, 0x17 KORVINE4 and KORVINE6
  ErrorScreenStyle errorStyle;
  // Ctrl-C is refused from the program's start (KORVINE4): a break pressed
  // while the program was being chained is marked, not its end. Normal
  // handling is put back before every chain.
  bool refusesBreak = false;
  // Modules: going back to the main menu closes all files and chains KORVINEX.EXE.
  bool backToMenuChainsMain = true;
  // What going back to the main menu means when it is more than the above
  // (KORVINEX: its main menu; KORVINE4: the history is written first). Runs
  // inside the frame, so it may chain, end or fail like the body.
  std::function<void()> backToMenu;
  // Codes the program answers itself before the common handler (KORVINE4's
  // fixed-length codes): returns true when it has dealt with the code; it then
  // goes back to the main menu unless it chained or ended itself.
  std::function<bool(const std::string& code)> ownErrors;
  // The names the error screen lists; the program keeps it current.
  ErrorScreenNames* namesUsed = nullptr;
};

// Runs body inside the frame and returns the exit status for main: 0 when the
// body returns, a ProgramEnd's status, 1 after the error screen ended the
// program, 130 for Ctrl-C, 3 when a key script ran out. A ChainRequest closes
// every channel, hands on the keys read ahead and execs the program; only a
// failed exec comes back, to the error screen. Every exit leaves the terminal
// restored and writes the last screen-log snapshot. Ctrl-C is held back from
// just before the exec until the next program's console is up.
int programMain(const ProgramInfo& info, const std::function<void()>& body);

}  // namespace korvinex
