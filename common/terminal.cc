/*
 * Holds what the terminals share: the hex form of keys passed to the next program, the Ctrl-C and
 * signal state, and the choice of terminal. The signal handler reads flags and callbacks that the
 * setters store, so these should be set before the signal they are meant for can arrive.
 */
#include "common/terminal.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "common/terminal_ncurses.h"
#include "common/terminal_script.h"

namespace korvinex {

// --- Keys handed on across a chain ----------------------------------------------

std::string encodePendingInput(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(2 * bytes.size());
  for (char b : bytes) {
    // The cast keeps a byte from 0x80 up from becoming a negative index. Byte 0x1B gives "1B".
    hex += kHex[static_cast<uint8_t>(b) >> 4];
    hex += kHex[static_cast<uint8_t>(b) & 15];
  }
  return hex;
}

std::string decodePendingInput(std::string_view hex) {
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string bytes;
  // A single digit left at the end is dropped: "1B0" decodes to the one byte 0x1B.
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    int high = digit(hex[i]), low = digit(hex[i + 1]);
    if (high < 0 || low < 0) break;
    bytes += static_cast<char>(high * 16 + low);
  }
  return bytes;
}

// --- Ctrl-C and fatal signals -----------------------------------------------

namespace {

volatile sig_atomic_t refusedFlag = 0;
volatile sig_atomic_t breakFlag = 0;
volatile sig_atomic_t childFlag = 0;
EmergencyRestore emergencyRestore = nullptr;
SignalCleanup signalCleanup = nullptr;
SignalCleanup breakCleanup = nullptr;

constexpr int kFatalSignals[] = {SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS,
                                 SIGFPE,  SIGILL, SIGABRT, SIGPIPE};

void onSignal(int signalNumber) {
  if (signalNumber == SIGINT) {
    // Asked before the refusal, so a Ctrl-C meant for the child leaves no break marked here.
    if (childFlag) return;  // the child program answers its own Ctrl-C
    if (refusedFlag) {
      breakFlag = 1;
      return;
    }
  }
  if (signalCleanup != nullptr) signalCleanup();
  if (signalNumber == SIGINT && breakCleanup != nullptr) breakCleanup();
  if (emergencyRestore != nullptr) emergencyRestore();
  // _exit skips destructors and exit handlers, which must not run inside a signal handler. 130 is
  // 128 plus SIGINT's number 2.
  if (signalNumber == SIGINT) _exit(130);
  signal(signalNumber, SIG_DFL);
  // Raised again under the default action, so that the parent sees the program ended by this
  // signal.
  raise(signalNumber);
}

}  // namespace

void setBreakRefused(bool refused) { refusedFlag = refused ? 1 : 0; }
bool breakRefused() { return refusedFlag != 0; }
void markBreak() { breakFlag = 1; }
bool breakMarked() { return breakFlag != 0; }
// Several Ctrl-C presses before a call count as one break.
bool takeBreak() {
  bool was = breakFlag != 0;
  breakFlag = 0;
  return was;
}

void setEmergencyRestore(EmergencyRestore restore) { emergencyRestore = restore; }
void setSignalCleanup(SignalCleanup cleanup) { signalCleanup = cleanup; }
void setBreakCleanup(SignalCleanup cleanup) { breakCleanup = cleanup; }
void setChildRunning(bool running) { childFlag = running ? 1 : 0; }

void installSignalHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a refused Ctrl-C must interrupt the wait for a key.
  action.sa_flags = 0;
  sigaction(SIGINT, &action, nullptr);
  for (int s : kFatalSignals) {
    struct sigaction old {};
    sigaction(s, nullptr, &old);
    // Under nohup, for example, SIGHUP arrives ignored and stays so.
    if (old.sa_handler == SIG_IGN) continue;  // the caller wanted it ignored
    struct sigaction fatal = action;
    // The same signal coming again during the cleanup meets the default action instead of starting
    // the handler anew.
    fatal.sa_flags = SA_RESETHAND;
    sigaction(s, &fatal, nullptr);
  }
}

namespace {

void maskBreaks(int how) {
  sigset_t breaks;
  sigemptyset(&breaks);
  sigaddset(&breaks, SIGINT);
  // Only SIGINT is added or removed; the rest of the mask stays as it was.
  sigprocmask(how, &breaks, nullptr);
}

}  // namespace

void holdBreaks() { maskBreaks(SIG_BLOCK); }
void releaseBreaks() { maskBreaks(SIG_UNBLOCK); }

// --- Choice of terminal -----------------------------------------------------

std::unique_ptr<Terminal> makeTerminal(std::string_view program) {
  const char* kind = std::getenv("KORVINEX_CONSOLE");
  // Only the exact word "script" forces the script terminal. With another value, or none, standard
  // input decides.
  bool script = (kind != nullptr && std::strcmp(kind, "script") == 0) || !isatty(STDIN_FILENO);
  if (script) return makeScriptTerminal(program);
  return makeNcursesTerminal(program);
}

}  // namespace korvinex
