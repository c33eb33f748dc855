#include "common/answers.h"

#include <gtest/gtest.h>

#include <string>

#include "common/errors.h"
#include "common/testing/scripted_console.h"

namespace korvinex {
namespace {

using namespace std::string_literals;
using testing::ScriptedConsole;

// An extended key arrives as its scan code, which may be the code of a
// letter (Insert is 'R', Down is 'P', F7 is 'A'): it is never that letter,
// and an extended code 27 is not ESC.
TEST(OneKeyAnswers, AnExtendedKeyIsNoLetter) {
  ScriptedConsole screen("\0R"s + "\0\x1b"s + "f");
  EXPECT_EQ(readKeyAnswer("FIR"), 'F');
  EXPECT_EQ(screen.bells(), 2);
}

TEST(OneKeyAnswers, EscAbandonsAndRefusedKeysRing) {
  ScriptedConsole screen("x\x1b\x1bn");
  EXPECT_THROW(readKeyAnswer("YN"), BackToMenu);
  EXPECT_EQ(screen.bells(), 1);
  // Without "Esc=Menu" on the bar ESC is one more refused key.
  EXPECT_EQ(readKeyAnswer("YN", EscKey::Refused), 'N');
  EXPECT_EQ(screen.bells(), 2);
}

TEST(LineAnswers, ANumberInItsRange) {
  testing::ScratchDirectory dir;
  ScriptedConsole screen("0\r67\rx\r66\r");
  EXPECT_EQ(askNumberInRange("LINES (1-66) ===>", 1, 66), 66);
  EXPECT_EQ(screen.bells(), 3);
}

}  // namespace
}  // namespace korvinex
