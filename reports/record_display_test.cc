#include "reports/record_display.h"

#include <gtest/gtest.h>

#include <string>

#include "common/testing/scripted_console.h"
#include "reports/testing/scripted_session.h"

namespace korvinex::korvine6 {
namespace {

using testing::ScratchDirectory;
using testing::ScriptedConsole;
using testing::writeHostFile;

size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(ReportRecordDisplay, FilesWithoutRecordsAreSaidOnceAndTheDisplayEnds) {
  ScratchDirectory dir;
  writeHostFile("IN.TXT", "");
  ScriptedConsole screen("", "KORVINE6", 0x17);  // no key is needed
  ReportSession session = sessionOn("IN.TXT", 3);
  showRecordDisplay(session);
  EXPECT_EQ(session.shownRecord, (FieldTable{"", "", ""}));
  EXPECT_EQ(count(screen.log(), "<NO MORE RECORDS IN THE FILE...Wait>"), 1u);
}

TEST(ReportRecordDisplay, EscIsRefusedAndReturnKeepsTheRecordShown) {
  ScratchDirectory dir;
  writeHostFile("IN.TXT", "A,B\r\n\"C,D\r\n");
  // ESC rings like any other key; the second record is shown split as far
  // as it goes, its unbalanced quote taking the rest of the line.
  ScriptedConsole screen("\x1bN\r", "KORVINE6", 0x17);
  ReportSession session = sessionOn("IN.TXT", 2);
  showRecordDisplay(session);
  EXPECT_EQ(screen.bells(), 1);
  EXPECT_EQ(session.shownRecord, (FieldTable{"C,D", ""}));
}

}  // namespace
}  // namespace korvinex::korvine6
