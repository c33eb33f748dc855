#include "data_entry/naming.h"

#include <string>
#include <string_view>

#include "common/answers.h"
#include "common/console.h"
#include "common/errors.h"
#include "common/format.h"
#include "common/record.h"
#include "data_entry/prompt_files.h"
#include "data_entry/questions.h"

namespace korvinex::korvine4 {

namespace {

constexpr std::string_view kEndEntryHint = "Enter ENDENTRY to cancel and return to main menu";
constexpr std::string_view kAskPromptName = "PROMPT NAME for FIELD #";
constexpr std::string_view kAskPromptNameEnd = " or NUMBER to CHANGE -===>";
constexpr std::string_view kChangeTo = "Change to ===>";
constexpr std::string_view kAskChangeList =
    "To CHANGE a PROMPT type its NUMBER or <RETURN> if none -===>";
constexpr std::string_view kAskLastType =
    "Is the Last Field to be (C)haracter or (N)umeric (C/N) -===>";
constexpr std::string_view kTypeNotSame = "LAST FIELD IN FILE NOT SAME TYPE AS JUST REQUESTED";
constexpr std::string_view kAskOverride =
    "Should your entry override this finding?  (Y/N) --------===>";
constexpr std::string_view kAskFieldsPerScreen =
    "CHOOSE TO DISPLAY 10 FIELDS AT A TIME OR 20 (10/20) ----===>";

constexpr size_t kGuidePart = 14;
// The row just above the prompt bar, which is on row 23.
constexpr int kMessageRow = 22;

// The naming screen: the guide list.
void showNamingScreen(const EntryJob& job, int named) {
  Console& c = console();
  c.clearScreen();
  showFreeMemory(job);
  printFieldList(c.screen(), guideEntries(job, named));
}

// A prompt comes back from a prompt file cut at a double quote: refused.
bool refusedForQuotes(const std::string& text) {
  if (fitsQuotedItem(text)) return false;
  refuseWithPause(kQuotesNotAllowed);
  return true;
}

// The prompt change for field K: its number and prompt on row 22, the new
// text on the bar.
void changePrompt(EntryJob& job, int k, int named) {
  Console& c = console();
  PrintStatements& out = c.screen();
  for (;;) {
    showNamingScreen(job, named);
    c.moveCursor(kMessageRow, 0);
    out.number(k, AfterNumber::MoreItems);
    out.text(")");
    out.text(job.prompts[static_cast<size_t>(k - 1)]);
    const std::string text = askLine(kChangeTo);
    if (refusedForQuotes(text)) continue;
    job.prompts[static_cast<size_t>(k - 1)] = text;
    return;
  }
}

// Fields 1..n, each asked until it has its prompt.
void namePrompts(EntryJob& job) {
  Console& c = console();
  PrintStatements& out = c.screen();
  const int n = job.fieldCount;
  job.prompts.assign(static_cast<size_t>(n), std::string());
  for (int i = 1; i <= n;) {
    showNamingScreen(job, i - 1);
    // Only here: the list for changes after the last field takes no ENDENTRY.
    c.moveCursor(kMessageRow, 0);
    c.printNormal(kEndEntryHint);
    c.promptBarReturn();
    out.text(kAskPromptName);
    out.number(i, AfterNumber::MoreItems);
    out.text(kAskPromptNameEnd);
    c.rememberCursor();
    const std::string answer = readBarAnswer();
    if (isEndEntry(answer)) throw BackToMenu{};
    const int32_t value = wholeNumber(answer);
    if (value < 0 || value > n) {
      c.beep();
      continue;
    }
    if (value >= 1 && value < i) {
      changePrompt(job, value, i - 1);
      continue;
    }
    if (refusedForQuotes(answer)) continue;
    job.prompts[static_cast<size_t>(i - 1)] = answer;
    ++i;
  }
  // The whole list once more, for changes.
  for (;;) {
    showNamingScreen(job, n);
    const std::string answer = askLine(kAskChangeList);
    if (answer.empty()) return;
    const int32_t value = wholeNumber(answer);
    if (value >= 1 && value <= n) {
      changePrompt(job, value, n);
    } else {
      c.beep();
    }
  }
}

// The C/N question; for options 7 and 9 an answer against what KORVINEX
// found in the file must be confirmed.
void askLastFieldType(EntryJob& job) {
  Console& c = console();
  for (;;) {
    const char type = askKey(kAskLastType, "CN");
    job.lastField = type == 'N' ? LastFieldType::Numeric : LastFieldType::Character;
    const std::string& found = job.fileLastFieldType;
    if (job.option == '6' || found.empty() || found[0] == type) return;
    c.moveCursor(kMessageRow, 0);
    c.clearToLineEnd();
    c.printNormal(kTypeNotSame);
    if (askKey(kAskOverride, "YN") == 'Y') return;
    c.moveCursor(kMessageRow, 0);
    c.clearToLineEnd();
  }
}

}  // namespace

FieldTable guideEntries(const EntryJob& job, int named) {
  FieldTable entries;
  for (int k = 0; k < job.fieldCount; ++k) {
    const std::string& first = job.firstRecord[static_cast<size_t>(k)];
    if (k < named) {
      entries.push_back(fittedText(first, kGuidePart) + ".." +
                        fittedText(job.prompts[static_cast<size_t>(k)], kGuidePart));
    } else {
      entries.push_back(first);
    }
  }
  return entries;
}

FieldTable guideEntries(const EntryJob& job) { return guideEntries(job, job.fieldCount); }

void askFieldsPerScreen(EntryJob& job) {
  Console& c = console();
  if (job.fieldCount <= 10) {
    job.fieldsPerScreen = 20;
    return;
  }
  c.clearScreen();
  for (;;) {
    c.promptBarReturn();
    printInBar(kAskFieldsPerScreen);
    const std::string keys = c.readKeys(2).text;
    // The bar shows "+RETURN": a RETURN after the two keys is no value of
    // the first field.
    c.allowClosingReturn();
    if (keys == "10" || keys == "20") {
      job.fieldsPerScreen = keys == "10" ? 10 : 20;
      return;
    }
    c.beep();
  }
}

void setUpPrompts(EntryJob& job) {
  if (!runPromptFileDialogue(job)) {
    // The order matters: trimPrompts notes the longest prompt, which setDisplayLength then uses. A
    // stored file that was taken has already been through both.
    namePrompts(job);
    askLastFieldType(job);
    trimPrompts(job);
    setDisplayLength(job);
  }
  askFieldsPerScreen(job);
}

}  // namespace korvinex::korvine4
