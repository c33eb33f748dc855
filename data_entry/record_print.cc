/*
 * Prints the record under review, as a label of chosen fields or whole with its prompts.
 * printFromReview is the way in: it goes through the menu, where a print is defined, or repeats
 * the kind defined earlier. The definition and the printer-check switch live in the job, so they
 * carry over from one record to the next. Both kinds check the printer first and then send their
 * lines through printJob, which closes the print job and reports a failing printer on the message
 * row.
 */
#include "data_entry/record_print.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "common/answers.h"
#include "common/console.h"
#include "common/errors.h"
#include "common/field_list.h"
#include "common/format.h"
#include "common/number_text.h"
#include "common/printer.h"
#include "common/word_wrap.h"
#include "data_entry/naming.h"
#include "data_entry/prompt_files.h"
#include "data_entry/questions.h"

namespace korvinex::korvine4 {

namespace {

// The print menu.
constexpr std::array<std::string_view, 5> kMenu = {
    "L - Label",
    "E - Entire record with PROMPTS",
    "C - Cancel PRINTER NOT READY status check",
    "R - Re-establish printer status check",
    "A - Abort print operation / cancel print definition",
};
constexpr std::string_view kAskPrintKind =
    "Print LABEL or ENTIRE record  (L/E) or (C/R/A) ---------===>";
constexpr std::string_view kCheckCancelled = "PRINTER STATUS CHECK CANCELLED";
constexpr std::string_view kCheckReestablished = "PRINTER STATUS CHECK RE-ESTABLISHED";
constexpr std::string_view kNotReady = "PRINTER NOT READY";

// The entire-record definition and printing.
constexpr std::string_view kAskRecordNumber =
    "PRINT RECORD NUMBER? (Y/N) -----------------------------===>";
constexpr std::string_view kAskTab = "TAB POSITION TO PRINT (1-20) ---------------------------===>";
constexpr std::string_view kCommentHint =
    "KEY IN COMMENT TO BE PRINTED WITH ABOVE RECORD. <RETURN>=NO COMMENT";
constexpr std::string_view kCommentLength =
    "FOR PROPER FORMATTING IT SHOULD NOT BE LONGER THAN THE BELOW DASHES";
constexpr std::string_view kComment = "COMMENT:";
constexpr std::string_view kPrintedComment = "COMMENT: ";
constexpr std::string_view kRecord = "Record ";
constexpr std::string_view kOf = " of ";
constexpr std::string_view kAskAdvance =
    "HOW MANY LINES TO ADVANCE PAPER IN PRINTER? (1-66) -----===>";

// The label definition.
constexpr std::string_view kSelect = "Select 1 TO ";
constexpr std::string_view kFields = " fields";
constexpr std::string_view kAskItem = "FIELD # to print as item ";
constexpr std::string_view kAskItemEnd = " or <RETURN> if no more----===>";
constexpr std::string_view kItemMark = "..(";
constexpr std::string_view kItemMarkEnd = "-FOR LABEL)";
constexpr std::string_view kSelectionCancelled = "PRINT OPTION SELECTION CANCELLED";
constexpr std::string_view kChoiceCancelled = "PRINT OPTION CANCELLED";
constexpr std::string_view kAskLabelTab =
    "Enter TAB position for label printing (1-80) -----------===>";
constexpr std::string_view kAskLabelGap =
    "How many lines to advance printer between labels? (1-60)===>";

constexpr int kMenuRow = 10, kMenuColumn = 12;
constexpr int kBoxTop = 8, kBoxHeight = 10, kBoxWidth = 79, kBoxAttribute = 2;
constexpr int kCommentRow = 21;
constexpr int kMessageRow = 22;
constexpr size_t kItemMarkPart = 13;

void message(std::string_view text) {
  Console& c = console();
  c.moveCursor(kMessageRow, 0);
  c.clearToLineEnd();
  c.printNormal(text);
  c.delayMs(kMessagePauseMs);
}

// The printer check: with the switch on, a destination that is not ready
// stops the print.
bool printerChecked(const EntryJob& job) {
  if (!job.printerCheck || console().printerReady(job.printerNumber)) return true;
  message(kNotReady);
  return false;
}

// Sends one print job; a destination that fails on the way is reported as
// a printer that is not ready, and what was sent stays printed.
// A print command's own words on why, when it gave any, follow the message.
bool printJob(const std::function<void(PrintStatements&)>& print) {
  std::string why;
  try {
    print(console().printer());
    closePrinterJob();
    return true;
  } catch (const RuntimeError& error) {
    // This one code is treated as a printer that is not ready; other errors go on to the caller.
    if (error.code != "DW") throw;
    why = error.detail;
  }
  // The broken-off job still has to be closed. A second error from closing is dropped, since the
  // first is about to be reported.
  try {
    closePrinterJob();
  } catch (const RuntimeError&) {
  }
  message(why.empty() ? std::string(kNotReady)
                      : fittedText(std::string(kNotReady) + " - " + why, kColumns - 1));
  return false;
}

// --- The entire record ----------------------------------------------------------

void defineEntireRecord(EntryJob& job) {
  Console& c = console();
  PrintDefinition& print = job.print;
  c.clearScreen();
  print.recordNumber = askKeyOnClearedRow(kAskRecordNumber, "YN") == 'Y';
  print.tab = askNumberInRange(kAskTab, 1, 20);
  if (print.newFormat) {
    // Has to come before the width question, which is given a position built from the display
    // length.
    setDisplayLength(job);
    c.clearScreen();
  }
  // The sum is the position where values start, the 2 being the ": " after the prompt: tab 5 and
  // display length 10 give 17. printRecordLines works out the same sum for valueAt, so the two
  // must change together.
  print.width = askTotalLineWidth(print.tab + job.displayLength + 2);
  print.kind = PrintKind::Entire;
}

void printRecordLines(const EntryJob& job, PrintStatements& p, const std::string& comment) {
  const PrintDefinition& print = job.print;
  const int valueAt = print.tab + job.displayLength + 2;
  if (print.recordNumber) {
    p.tab(print.tab);
    p.text(kRecord);
    const bool update = job.option == '9';
    p.number(recordOnScreen(job), update ? AfterNumber::MoreItems : AfterNumber::LastItem);
    if (update) {
      p.text(kOf);
      p.number(job.recordCount, AfterNumber::LastItem);
    }
    p.newLine();
  }
  for (int i = 0; i < job.fieldCount; ++i) {
    const size_t k = static_cast<size_t>(i);
    printWrapped(p, print.tab, job.displayPrompts[k] + ": ", job.values[k], valueAt, print.width);
  }
  if (!comment.empty()) {
    p.tab(print.tab);
    p.text(kPrintedComment);
    p.text(comment);
    p.newLine();
  }
}

void printEntireRecord(EntryJob& job) {
  Console& c = console();
  PrintStatements& out = screen();
  const PrintDefinition& print = job.print;
  c.clearScreen();
  printFieldList(out, job.values);
  c.moveCursor(kCommentRow, 0);
  c.printNormal(kCommentHint);
  c.moveCursor(kCommentRow + 1, 0);
  c.printNormal(kCommentLength);
  c.moveCursor(kBarRow, 0);
  // The dashes show the room on the paper: width 80 and tab 5 give 75. The width must not be
  // smaller than the tab, or the cast would turn a negative count into a huge one.
  out.text(std::string(static_cast<size_t>(print.width - print.tab), '-'));
  out.newLine();
  out.text(kComment);
  // The comment may run as long as the dashes, past the bottom row.
  const std::string comment = c.readLineInput(LineRoom::ScrollsScreen);
  if (!printerChecked(job)) return;
  // The record and its paper advance are one print job.
  printJob([&](PrintStatements& p) {
    printRecordLines(job, p, comment);
    // Asked with the print job open and the record already sent, so the printer is checked again
    // once the user has answered. The return below leaves just the callback: printJob still closes
    // the job, without the paper advance.
    const int lines = askNumberInRange(kAskAdvance, 1, 66);
    if (!printerChecked(job)) return;
    for (int i = 0; i < lines; ++i) p.newLine();
  });
}

// --- The label --------------------------------------------------------------------

// The label choice given up: the message, and the next P shows the menu.
void cancelLabelChoice(EntryJob& job, std::string_view text) {
  // The next call raises this to 1, too low for printFromReview to repeat a print.
  job.print.printCount = 0;
  job.print.kind = PrintKind::None;
  job.print.items.clear();
  message(text);
}

// A 20-character prompt keeps its first 13 characters and a shorter one is filled to 13, so the
// marks in the list line up.
std::string itemMark(const std::string& prompt, int item) {
  return fittedText(prompt, kItemMarkPart) + std::string(kItemMark) +
         displayNumberText(item, false) + std::string(kItemMarkEnd);
}

// False when the choice was cancelled.
bool defineLabel(EntryJob& job) {
  Console& c = console();
  PrintStatements& out = screen();
  PrintDefinition& print = job.print;
  const int n = job.fieldCount;
  // The marks go into a copy, so job.prompts keeps its plain text and can restore the list after a
  // wrong number.
  FieldTable entries = job.prompts;
  print.items.clear();
  // k is the number of the next item, so print.items holds k - 1 field numbers, counted from 1:
  // after fields 2 and 3 are chosen, k is 3. The loop ends by itself after n items. A field chosen
  // twice is accepted; it prints twice, and its mark shows the later item.
  for (int k = 1; k <= n;) {
    c.clearScreen();
    out.text(kSelect);
    out.number(n, AfterNumber::MoreItems);
    out.text(kFields);
    out.newLine();
    printFieldList(out, entries);
    c.promptBarReturn();
    out.text(kAskItem);
    out.number(k, AfterNumber::MoreItems);
    out.text(kAskItemEnd);
    c.rememberCursor();
    std::string answer;
    if (readGivenUpByBreak([&answer] { answer = readBarAnswer(); })) {
      cancelLabelChoice(job, kChoiceCancelled);
      // The cancel message has its own row, so the question on the bar row is cleared separately.
      c.moveCursor(kBarRow, 0);
      c.clearToLineEnd();
      return false;
    }
    if (answer.empty()) {
      // RETURN ends the list once it holds an item; at item 1 it cancels, so a finished definition
      // has at least one field.
      if (k > 1) break;
      cancelLabelChoice(job, kSelectionCancelled);
      return false;
    }
    const int32_t field = wholeNumber(answer);
    if (field < 1 || field > n) {
      // A number outside 1 to n throws away the whole choice, not just this answer, and starts
      // again at item 1.
      c.beep();
      entries = job.prompts;
      print.items.clear();
      k = 1;
      continue;
    }
    print.items.push_back(field);
    entries[static_cast<size_t>(field - 1)] =
        itemMark(job.prompts[static_cast<size_t>(field - 1)], k);
    ++k;
  }
  print.labelTab = askNumberInRange(kAskLabelTab, 1, 80);
  print.labelGap = askNumberInRange(kAskLabelGap, 1, 60);
  print.kind = PrintKind::Label;
  return true;
}

// The chosen fields one per line; an empty value is counted and made up for
// by empty lines after them, so every label has the same height.
void printLabel(EntryJob& job) {
  PrintDefinition& print = job.print;
  print.newFormat = false;
  if (print.items.empty() || !printerChecked(job)) return;
  printJob([&](PrintStatements& p) {
    int empty = 0;
    for (int field : print.items) {
      const std::string& value = job.values[static_cast<size_t>(field - 1)];
      if (value.empty()) {
        ++empty;
        continue;
      }
      p.tab(print.labelTab);
      p.text(value);
      p.newLine();
    }
    // With 4 fields chosen, 1 of them empty, and a gap of 3, there are 3 printed lines and 1 + 3
    // blank ones: 7 in all, the same as for 4 filled values.
    for (int i = 0; i < empty + print.labelGap; ++i) p.newLine();
  });
}

// --- The menu -------------------------------------------------------------------

void runPrintMenu(EntryJob& job) {
  Console& c = console();
  PrintDefinition& print = job.print;
  for (;;) {
    c.clearScreen();
    for (size_t i = 0; i < kMenu.size(); ++i) {
      c.moveCursor(kMenuRow + static_cast<int>(i), kMenuColumn);
      c.printNormal(kMenu[i]);
    }
    c.drawBox(kBoxTop, 0, kBoxHeight, kBoxWidth, kBoxAttribute);
    // A continue inside the switch goes on with the surrounding loop, so C and R bring the menu
    // back, while the other keys leave it. Their change to job.printerCheck also holds for later
    // prints.
    switch (askKeyOnClearedRow(kAskPrintKind, "LECRA")) {
      case 'A':
        print.newFormat = false;
        // Without a kind, the next call shows the menu again, whatever the print count is.
        print.kind = PrintKind::None;
        return;
      case 'C':
        job.printerCheck = false;
        message(kCheckCancelled);
        continue;
      case 'R':
        job.printerCheck = true;
        message(kCheckReestablished);
        continue;
      case 'L':
        if (defineLabel(job)) printLabel(job);
        return;
      default:  // 'E'
        defineEntireRecord(job);
        // A new format is defined here without printing; the next call finds the kind set and can
        // print with it.
        if (print.newFormat) {
          print.newFormat = false;
          return;
        }
        printEntireRecord(job);
        return;
    }
  }
}

}  // namespace

void printFromReview(EntryJob& job, bool newFormat) {
  PrintDefinition& print = job.print;
  screen().newLine();
  // Raised before it is tested: a call that makes it 1 gets the menu, and a later one repeats the
  // print if a kind is set. With newFormat the count does not matter, and the menu follows the
  // fields-per-screen question.
  ++print.printCount;
  if (newFormat) {
    // Makes the menu's E choice ask for the display length again and hold back the printing.
    print.newFormat = true;
    askFieldsPerScreen(job);
  } else if (print.printCount > 1 && print.kind != PrintKind::None) {
    if (print.kind == PrintKind::Label) {
      printLabel(job);
    } else {
      printEntireRecord(job);
    }
    return;
  }
  runPrintMenu(job);
}

}  // namespace korvinex::korvine4
