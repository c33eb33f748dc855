#include "korvinex/welcome.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "common/console.h"
#include "common/terminal.h"

namespace korvinex::main_program {
namespace {

// A terminal on which one key is touched while the program is busy: after a
// given number of pauses (the reveal's steps are pauses), as a user touches a
// key while the banner grows. A flush drops it, as the keyboard would.
class OneKeyTerminal : public Terminal {
 public:
  explicit OneKeyTerminal(int pausesBeforeKey) : pausesBeforeKey_(pausesBeforeKey) {}

  void refresh(const ScreenModel&, bool) override {}
  int readKeyByte() override {
    if (!pending()) throw std::runtime_error("no key was waiting");
    gone_ = true;
    ++keysRead_;
    return 'x';
  }
  bool keyWaiting() override { return pending(); }
  void flushTypedAhead() override {
    if (pending()) flushed_ = gone_ = true;
  }
  bool anyKeyPending() override { return pending(); }
  void bell() override {}
  void sleepMs(int) override {
    if (++pauses_ == pausesBeforeKey_) arrived_ = true;
    // Without its key the loop would run for ever.
    if (pauses_ > 100000) throw std::runtime_error("the welcome loop never saw the key");
  }
  void suspend() override {}
  void resume() override {}
  void restore() override {}
  void handOver() override {}
  std::string pendingInput() override { return {}; }
  void snapshot(const ScreenModel&, SnapshotReason) override {}

  bool flushed() const { return flushed_; }
  int keysRead() const { return keysRead_; }
  int pauses() const { return pauses_; }

 private:
  bool pending() const { return arrived_ && !gone_; }
  int pausesBeforeKey_;
  int pauses_ = 0;
  bool arrived_ = false;
  bool gone_ = false;
  bool flushed_ = false;
  int keysRead_ = 0;
};

// A key touched at any moment of the welcome loop ends it at the next check:
// the bare bar drawn between a reveal and its check must not throw the key away.
TEST(WelcomeLoop, AKeyTouchedDuringARevealEndsTheLoop) {
  // Pause 1 is the banner's 2000 ms; the reveals' steps and the touch-a-key
  // pauses follow. Keys at several moments of the first rounds.
  for (int pause : {2, 5, 40, 200, 400}) {
    auto owned = std::make_unique<OneKeyTerminal>(pause);
    OneKeyTerminal* terminal = owned.get();
    Console screen(std::move(owned), "KORVINEX");
    screen.setBarAttribute(0x70);
    setConsole(&screen);
    Session session;
    EXPECT_NO_THROW(welcomeLoop(session)) << "key at pause " << pause;
    EXPECT_FALSE(terminal->flushed()) << "key at pause " << pause;
    EXPECT_EQ(terminal->keysRead(), 1) << "key at pause " << pause;
    EXPECT_FALSE(session.bannerImage.empty());
    setConsole(nullptr);
  }
}

}  // namespace
}  // namespace korvinex::main_program
