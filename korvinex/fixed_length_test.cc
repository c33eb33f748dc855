#include "korvinex/fixed_length.h"

#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/testing/scripted_console.h"

namespace korvinex {
namespace {

using testing::ScratchDirectory;
using testing::ScriptedConsole;

TEST(OutputLength, RefusesBelowTheMinimumAndAboveWhatCanBeReadBack) {
  ScratchDirectory dir;
  ScriptedConsole screen("51\r32763\r32762\r");
  Session session;
  session.job.longestRecord = 50;
  EXPECT_EQ(askOutputLength(session), 32762);
  EXPECT_EQ(screen.bells(), 2);
}

TEST(OutputLength, EmptyAnswerAbandonsTheJob) {
  ScratchDirectory dir;
  ScriptedConsole screen("\r");
  Session session;
  EXPECT_THROW(askOutputLength(session), BackToMenu);
}

}  // namespace
}  // namespace korvinex
