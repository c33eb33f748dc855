// The script terminal: keys are the bytes of standard input, the screen goes
// to the screen log of KORVINEX_SCREEN_LOG. It makes every dialogue scriptable
// and lets tests run the real console code without a real terminal.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/terminal.h"

namespace korvinex {

// The screen log: one snapshot per wait, pause, chain and end, appended to a
// file. Also used by the ncurses terminal when the variable is set.
class ScreenLog {
 public:
  // path empty: no log.
  ScreenLog(std::string program, const std::string& path, bool attributes);
  ~ScreenLog();
  ScreenLog(const ScreenLog&) = delete;
  ScreenLog& operator=(const ScreenLog&) = delete;

  bool active() const { return fd_ >= 0; }
  void write(const ScreenModel& screen, SnapshotReason reason);
  // The same, with no allocation: for the signal handler.
  void writeFromSignal(const ScreenModel& screen, SnapshotReason reason);
  // A log from the environment (KORVINEX_SCREEN_LOG, KORVINEX_SCREEN_LOG_ATTRS).
  static std::unique_ptr<ScreenLog> fromEnvironment(std::string program);

 private:
  std::string program_;
  int fd_ = -1;
  bool attributes_ = false;
  int count_ = 0;
};

// One snapshot in the form of the screen log: header line, 25 rows of the
// characters shown, as UTF-8, with trailing blanks cut, and with attributes a line of
// 160 hex digits after each row. Writes at most kSnapshotMaxBytes into out
// and returns the length; uses no allocation.
inline constexpr size_t kSnapshotMaxBytes = 128 + 25 * (80 * 8 + 1 + 161);
size_t formatSnapshot(char* out, const char* program, SnapshotReason reason, int count,
                      const ScreenModel& screen, bool attributes);

class ScriptTerminal : public Terminal {
 public:
  struct Options {
    std::string program = "KORVINEX";
    int inputFd = 0;        // the key script; not closed by the terminal
    std::string screenLog;  // empty: no log
    bool logAttributes = false;
    bool realDelay = false;    // pauses sleep (KORVINEX_DELAY=real)
    std::string pendingInput;  // key bytes delivered before inputFd
  };
  explicit ScriptTerminal(Options options);
  ~ScriptTerminal() override;

  // Options from the environment, taking kPendingInputVariable (and removing
  // it, so that it reaches only this program).
  static Options optionsFromEnvironment(std::string_view program);

  void refresh(const ScreenModel& screen, bool force) override;
  void attach(const ScreenModel& screen) override { lastScreen_ = &screen; }
  int readKeyByte() override;
  bool keyWaiting() override;
  void flushTypedAhead() override;
  bool anyKeyPending() override;
  void bell() override { ++bells_; }
  void sleepMs(int ms) override;
  void suspend() override {}
  // A child program may have read from the key script.
  void resume() override { lookedAtFrom_ = -1; }
  void restore() override;
  void handOver() override;
  std::string pendingInput() override;
  void snapshot(const ScreenModel& screen, SnapshotReason reason) override;

  // For tests: bells rung so far.
  int bells() const { return bells_; }

 private:
  int peek(size_t i);  // -1 at the end of the script
  int take();
  int decodeKey(int first);
  int nextKey();
  [[noreturn]] void scriptEnded();
  void takeTypedAheadBreaks();
  static void onSignal();

  Options options_;
  bool regularFile_ = false;
  std::string held_;  // bytes read but not yet delivered (pending, or read ahead of a pipe)
  // A key script file: the bytes looked at from the file position
  // lookedAtFrom_ on, not yet taken; lookedAtFrom_ < 0 when not known.
  std::string lookedAt_;
  off_t lookedAtFrom_ = -1;
  bool afterExtendedPrefix_ = false;
  int bells_ = 0;
  std::unique_ptr<ScreenLog> log_;
  const ScreenModel* lastScreen_ = nullptr;
};

std::unique_ptr<Terminal> makeScriptTerminal(std::string_view program);

}  // namespace korvinex
