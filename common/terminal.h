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

// The environment variable that carries key bytes read ahead by one program
// to the next one across a chain (hex digits, two per byte).
inline constexpr const char* kPendingInputVariable = "KORVINEX_PENDING_INPUT";
// The bytes as that variable carries them, and back; decoding stops at the
// first pair that is not two hex digits.
std::string encodePendingInput(std::string_view bytes);
std::string decodePendingInput(std::string_view hex);

class Terminal {
 public:
  virtual ~Terminal() = default;

  // Shows the screen: at once when force is set (a wait, a pause), else at
  // most every 50 ms so that busy loops cost no terminal write per call.
  virtual void refresh(const ScreenModel& screen, bool force) = 0;
  // Next key byte, waiting for it (extended keys come as 0, then the scan
  // code; in utf-8 a typed character beyond ASCII as one characterKey of
  // charset.h). Ctrl-C comes as 3 where it is not a signal, or when a refused
  // break interrupted the wait. End of a key script: writes "key script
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
  // Hands the real terminal to a child program, the screen's text left on it
  // for the child, and takes it back.
  virtual void suspend() = 0;
  virtual void resume() = 0;
  // Restores the real terminal (exit, fatal signal): the shell's screen and
  // modes, with the program's last screen written there as text so that its
  // last words stay readable.
  virtual void restore() = 0;
  // Before exec of the next program: the terminal modes are restored but the
  // program's screen stays up, so no shell screen flashes between programs;
  // the bytes read ahead go into kPendingInputVariable. resume() takes the
  // terminal back if the exec failed.
  virtual void handOver() = 0;
  // The screen the console shows, known from its start, so that a signal's
  // last words (the screen log, the last screen) have it before anything is
  // drawn.
  virtual void attach(const ScreenModel& screen) { (void)screen; }
  // Bytes read ahead that the next program must see, to hand over at a chain.
  virtual std::string pendingInput() = 0;
  // The screen log, where one is kept.
  virtual void snapshot(const ScreenModel& screen, SnapshotReason reason) = 0;
};

// The script terminal when stdin is not a terminal or KORVINEX_CONSOLE=script,
// else ncurses. program is the log name ("KORVINEX", "KORVINE1", ...).
std::unique_ptr<Terminal> makeTerminal(std::string_view program);

// --- Ctrl-C -------------------------------------------------------------------

// Ctrl-C ends the program (status 130, terminal restored) unless the program
// refused it; then a break is only marked, and the wait it interrupted returns.
// The signal handler and both terminals share this state.
void setBreakRefused(bool refused);
bool breakRefused();
void markBreak();
// A break is marked (not cleared).
bool breakMarked();
// True once after each marked break.
bool takeBreak();

// The last words of a terminal on a signal: restores the real terminal using
// only async-signal-safe calls. At most one is installed (the live terminal).
using EmergencyRestore = void (*)();
void setEmergencyRestore(EmergencyRestore restore);
// What the handler of a signal that ends the program does before it ends
// (the record layer's unfinished outputs removed); async-signal-safe calls
// only. At most one is installed.
using SignalCleanup = void (*)() noexcept;
void setSignalCleanup(SignalCleanup cleanup);
// What a Ctrl-C that ends the program does besides (the job's work files
// removed); a fatal signal does not, the files staying for a restart.
// Async-signal-safe calls only. At most one is installed.
void setBreakCleanup(SignalCleanup cleanup);
// Installs the handlers for Ctrl-C and the fatal signals (once per process).
void installSignalHandlers();
// Ctrl-C held back across a chain: blocked before the exec (the mask survives
// it), so that it cannot meet the next program before that program's
// handler and terminal are in place; released there, when a Ctrl-C pressed
// meanwhile is handled as any other. Releasing without a hold does nothing.
void holdBreaks();
void releaseBreaks();
// While a child program runs, Ctrl-C belongs to it.
void setChildRunning(bool running);

}  // namespace korvinex
