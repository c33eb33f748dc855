/*
 * Runs askPromptPrintLength on a hand-built session with scripted keys and checks the length kept
 * in the design, the formatted prompts and what the screen showed.
 */
#include "reports/prompt_headings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/testing/scripted_console.h"

namespace korvinex::korvine6 {
namespace {

using testing::ScratchDirectory;
using testing::ScriptedConsole;

// longestPrompt has to agree with the prompts by hand: CUSTOMER NAME has 13 characters, so CITY is
// listed with nine dots after it.
ReportSession withPrompts() {
  ReportSession session;
  session.fieldCount = 2;
  session.promptsAccepted = true;
  session.prompts = {"CUSTOMER NAME", "CITY"};
  session.longestPrompt = 13;
  return session;
}

TEST(PromptPrintLength, AskedUntilThePromptsLookRight) {
  ScratchDirectory dir;
  // 31 is refused; 10 is not right after all; 5 is.
  ScriptedConsole screen("31\r10\rN5\rY", "KORVINE6", 0x17);
  ReportSession session = withPrompts();
  ReportDesign design;
  design.kind = ReportKind::LabelFormat;
  askPromptPrintLength(session, design);
  EXPECT_EQ(design.promptPrintLength, 5);
  // At 5 characters the longer prompt is cut and CITY gains one space.
  EXPECT_EQ(session.formattedPrompts, (std::vector<std::string>{"CUSTO", "CITY "}));
  EXPECT_EQ(screen.bells(), 1);
  EXPECT_NE(screen.log().find("THE LONGEST PROMPT IS  13  CHARACTERS"), std::string::npos);
  EXPECT_NE(screen.log().find(" 2)CITY........."), std::string::npos);
  EXPECT_NE(screen.log().find(" 2)CITY :"), std::string::npos);  // as they will look
}

TEST(PromptPrintLength, TheBlockFormatPrintsNoPromptsAndAsksNothing) {
  ScratchDirectory dir;
  // The script is empty because this path must read no key.
  ScriptedConsole screen("", "KORVINE6", 0x17);
  ReportSession session = withPrompts();
  ReportDesign design;
  design.kind = ReportKind::LabelFormat;
  design.tabularBlock = true;
  askPromptPrintLength(session, design);
  EXPECT_EQ(design.promptPrintLength, 0);
  // One empty prompt per field, so the list still matches fieldCount.
  EXPECT_EQ(session.formattedPrompts, (std::vector<std::string>{"", ""}));
}

}  // namespace
}  // namespace korvinex::korvine6
