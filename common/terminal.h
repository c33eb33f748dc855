// The device below the console: it shows the screen model and delivers PC key
// codes. Two kinds: ncurses on a real terminal, and the script terminal (keys
// from standard input, screen log to a file) for scripts and tests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace korvinex {

class ScreenModel;

// Why the screen log is written: the console waits for a key or a line,
// pauses, or the program chains or ends.
enum class SnapshotReason { Key, Line, Pause, Chain, End };

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Shows the screen (at a wait, a pause, or at most every 50 ms while busy).
  virtual void refresh(const ScreenModel& screen, bool force) = 0;
  // Next key byte, waiting for it. End of a key script: writes "key script
  // ended" to standard error and throws ProgramEnd{3}.
  virtual int readKeyByte() = 0;
  // True when a key typed ahead (while busy) is waiting.
  virtual bool keyWaiting() = 0;
  // Drops every typed-ahead key.
  virtual void flushTypedAhead() = 0;
  // For loops that only a key can end: any pending byte counts; a finished
  // script ends the program as readKeyByte does.
  virtual bool anyKeyPending() = 0;
  virtual void bell() = 0;
  virtual void sleepMs(int ms) = 0;
  // Hands the real terminal to a child program and takes it back.
  virtual void suspend() = 0;
  virtual void resume() = 0;
  // Restores the real terminal (exit, fatal signal, before exec).
  virtual void restore() = 0;
  // Bytes read ahead that the next program must see, to hand over at a chain.
  virtual std::string pendingInput() = 0;
  // The screen log, where one is kept.
  virtual void snapshot(const ScreenModel& screen, SnapshotReason reason) = 0;
};

// The script terminal when stdin is not a terminal or KORVINEX_CONSOLE=script,
// else ncurses. program is the log name ("KORVINEX", "KORVINE1", ...).
std::unique_ptr<Terminal> makeTerminal(std::string_view program);

}  // namespace korvinex
