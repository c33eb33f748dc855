/*
 * Checks the length question and the fixed-length conversion by feeding scripted keys to a fresh
 * session. Refused lengths must ring the bell and ask again, while a bare RETURN leaves by
 * exception. The conversion test swaps in a disk writer that runs out of room, then looks at the
 * directory itself.
 */
#include "korvinex/fixed_length.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/record_file.h"
#include "common/testing/scripted_console.h"

namespace korvinex::main_program {
namespace {

using testing::errorCodeOf;
using testing::readHostFile;
using testing::ScratchDirectory;
using testing::ScriptedConsole;
using testing::writeHostFile;

// The longest text of 50 needs 52 bytes with CR and LF, so 51 is one short.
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

// Room for all but the last bytes of the conversion: the last write falls short.
int64_t fullBeforeTheEnd(int fd, const char* data, size_t size, int64_t offset) {
  // Ninety records of 30 bytes make 2700; the room ends at 2690, inside the last record.
  constexpr int64_t kRoom = 90 * 30 - 10;
  // Must come first: a negative remainder below would become a huge size_t.
  if (offset >= kRoom) return -1;
  return ::pwrite(fd, data, std::min<int64_t>(static_cast<int64_t>(size), kRoom - offset), offset);
}

TEST(Conversion, AFullDiskAtTheLastWriteKeepsTheOldFile) {
  ScratchDirectory dir;
  std::string lines;
  for (int k = 0; k < 90; ++k) lines += "record " + std::to_string(k) + "\r\n";
  writeHostFile("IN.TXT", lines);
  writeHostFile("NEW.TXT", "old\r\n");
  ScriptedConsole screen(" 30\r");
  Session session;
  session.job.option = "10";
  session.job.inputFile = "IN.TXT";
  session.job.outputFile = "NEW.TXT";
  setDiskWriteForTesting(fullBeforeTheEnd);
  EXPECT_EQ(errorCodeOf([&] { convertToFixedLength(session); }), "DW");
  // The hook outlives the call, so it is reset before anything else writes.
  setDiskWriteForTesting(nullptr);
  EXPECT_EQ(readHostFile("NEW.TXT"), "old\r\n");
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    left.push_back(entry.path().filename());
  }
  // Directory order is unspecified; a leftover work file would show as an extra name.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"IN.TXT", "NEW.TXT", "screen.log"}));
}

}  // namespace
}  // namespace korvinex::main_program
