#include "korvinex/value_list.h"

#include "common/answers.h"
#include "common/console.h"
#include "common/errors.h"
#include "common/free_memory.h"
#include "common/job_files.h"
#include "common/job_parameters.h"
#include "common/record.h"
#include "common/record_file.h"
#include "common/text_order.h"

namespace korvinex::main_program {

namespace {

constexpr std::string_view kIncludeItem = "<RETURN=END> <CC=CHANGE> Include item ";
constexpr std::string_view kExcludeItem = "<RETURN=END> <CC=CHANGE> Exclude item ";
constexpr std::string_view kAnswerArrow = " ===>";
constexpr std::string_view kMaximumValues = "MAXIMUM NUMBER OF VALUES REACHED...Wait";
constexpr std::string_view kSecondChange = "'CC' is INVALID CHOICE at this time";
constexpr std::string_view kNoPreviousEntry = "NO PREVIOUS ENTRY";
constexpr std::string_view kReEnter = " **** Re-enter last item ***";
constexpr std::string_view kMemoryShort = "MAXIMUM REACHED FOR AVAILABLE MEMORY...Wait..";
constexpr std::string_view kInvalidChoice = "INVALID CHOICE";
constexpr std::string_view kAboveRecordCount = "HIGHER NUMBER THAN NUMBER OF RECORDS";
constexpr std::string_view kNotAbovePrevious = "RECORD NUMBER MUST BE HIGHER THAN THE PREVIOUS";
// Ends in a blank because the review prints the next value directly behind it.
constexpr std::string_view kNotBelowNext = "MUST BE LESS THAN THE NEXT VALUE WHICH IS ";
constexpr std::string_view kChangeQuestion =
    "Do you wish to CHANGE any entered VALUES? (Y/N) -===>";
constexpr std::string_view kReviewHeading =
    "<RETURN> for no change      <ENDR> to end current review";
constexpr std::string_view kReviewOr = "<ENDR> or ";
constexpr std::string_view kReviewFrom = ") FROM [";
constexpr std::string_view kReviewTo = "] TO ";
constexpr std::string_view kReviewArrow = "===>";

// The memory the list may still take; below this the entry stops gracefully.
constexpr int64_t kMemoryReserve = 3000;

bool isChange(std::string_view answer) { return toUpper(answer) == "CC"; }

// A refusal stands on the row under the answer until the answer field is
// cleared for the next try; REFUSE shows it (blinking or not) with its pause.
void refuseUnderAnswer(std::string_view message, void (*refuse)(std::string_view)) {
  Console& c = console();
  const int row = c.cursorRow();
  c.moveCursor(row < kRows - 1 ? row + 1 : kRows - 1, 0);
  refuse(message);
  c.clearFromRemembered();
}

// What became of the question for one value.
enum class ValueAnswer {
  Taken,     // the value is in the list: on to the next
  StepBack,  // "CC": the value before is entered again
  ListEnds,  // RETURN, or memory is short: the list is the values before
};

// Asks value N (from 1) of the list until an answer is taken; AFTERCHANGE
// says the last answer was "CC", which may not come twice in a row.
ValueAnswer askValue(const ValueListQuestion& question, int n, bool& afterChange,
                     std::vector<std::string>& values) {
  Console& c = console();
  PrintStatements& out = c.screen();
  keepBottomRowFree();
  out.text(question.include ? kIncludeItem : kExcludeItem);
  out.number(n, AfterNumber::MoreItems);
  c.rememberCursor();
  for (;;) {
    out.text(kAnswerArrow);
    const std::string answer = c.readLineInput();
    if (isChange(answer)) {
      if (afterChange) {
        refuseUnderAnswer(kSecondChange, refuseWithPause);
        continue;
      }
      if (n == 1) {
        refuseUnderAnswer(kNoPreviousEntry, refuseWithPause);
        continue;
      }
      out.newLine();
      out.text(kReEnter);
      out.newLine();
      afterChange = true;
      return ValueAnswer::StepBack;
    }
    afterChange = false;
    const int64_t freeMemory = largestFreeBlock();
    if (freeMemory >= 1 && freeMemory < kMemoryReserve) {
      out.newLine();
      out.text(kMemoryShort);
      c.delayMs(kMessagePauseMs);
      return ValueAnswer::ListEnds;
    }
    if (answer.empty()) {
      out.newLine();
      return ValueAnswer::ListEnds;
    }
    if (!fitsQuotedItem(answer)) {
      refuseUnderAnswer(kQuoteInValue, refuseBlinkingWithPause);
      continue;
    }
    if (question.kind == ListKind::RecordNumbers) {
      const int32_t previous = n > 1 ? wholeNumber(values[n - 2]) : 0;
      const std::string_view refusal =
          recordNumberRefusal(wholeNumber(answer), previous, question.recordLimit);
      if (!refusal.empty()) {
        refuseUnderAnswer(refusal,
                          refusal != kAboveRecordCount ? refuseBlinkingWithPause : refuseWithPause);
        continue;
      }
    }
    if (static_cast<size_t>(n) <= values.size()) {
      values[n - 1] = answer;
    } else {
      values.push_back(answer);
    }
    out.newLine();
    return ValueAnswer::Taken;
  }
}

// Entry of the values. Ends at RETURN, at the maximum, or when memory is short.
std::vector<std::string> askValues(const ValueListQuestion& question) {
  Console& c = console();
  const int maximum =
      question.kind == ListKind::RecordNumbers ? kMaxRecordNumbers : kMaxFieldValues;
  std::vector<std::string> values;
  bool afterChange = false;
  c.clearScreen();
  for (int n = 1;;) {
    if (n > maximum) {
      c.screen().text(kMaximumValues);
      c.delayMs(kMessagePauseMs);
      return values;
    }
    switch (askValue(question, n, afterChange, values)) {
      case ValueAnswer::Taken:
        ++n;
        break;
      case ValueAnswer::StepBack:
        --n;
        break;
      case ValueAnswer::ListEnds:
        values.resize(n - 1);
        return values;
    }
  }
}

// One review pass over the values; ENDR ends it early.
void reviewValues(const ValueListQuestion& question, std::vector<std::string>& values) {
  Console& c = console();
  PrintStatements& out = c.screen();
  c.clearScreen();
  out.text(kReviewHeading);
  out.newLine();
  for (size_t i = 0; i < values.size(); ++i) {
    for (;;) {
      out.text(kReviewOr);
      out.number(static_cast<double>(i + 1), AfterNumber::MoreItems);
      out.text(kReviewFrom);
      out.text(values[i]);
      out.text(kReviewTo);
      out.text(kReviewArrow);
      const std::string answer = c.readLineInput();
      out.newLine();
      if (toUpper(answer) == "ENDR") return;
      if (answer.empty()) break;
      if (!fitsQuotedItem(answer)) {
        out.text(kQuoteInValue);
        out.newLine();
        out.newLine();
        continue;
      }
      if (question.kind == ListKind::RecordNumbers) {
        const std::string_view refusal = reviewRefusal(values, i, answer);
        if (!refusal.empty()) {
          out.text(refusal);
          if (refusal == kNotBelowNext) out.text(values[i + 1]);
          out.newLine();
          out.newLine();
          continue;
        }
      }
      values[i] = answer;
      break;
    }
  }
}

}  // namespace

// The order of the checks picks the message when several apply: 150 after 200 with a limit of 100
// is reported as above the record count. The views point to constants and stay valid after the
// call.
std::string_view recordNumberRefusal(int32_t value, int32_t previous, int32_t limit) {
  if (value < 1) return kInvalidChoice;
  if (limit > 0 && value > limit) return kAboveRecordCount;
  if (value <= previous) return kNotAbovePrevious;
  return {};
}

// The neighbours are read as they stand now, earlier changes of the same pass included. With 3, 5,
// 9, changing the 3 to 4 makes 5 the lowest number accepted in second place.
std::string_view reviewRefusal(std::span<const std::string> values, size_t i,
                               std::string_view answer) {
  const int32_t value = wholeNumber(answer);
  const int32_t previous = i > 0 ? wholeNumber(values[i - 1]) : 0;
  if (value <= previous) return kNotAbovePrevious;
  if (i + 1 < values.size() && value >= wholeNumber(values[i + 1])) return kNotBelowNext;
  return {};
}

std::vector<std::string> enterValueList(const ValueListQuestion& question) {
  Console& c = console();
  std::vector<std::string> values = askValues(question);
  for (;;) {
    c.clearScreen();
    // The question also comes after an empty entry; a Y then shows just the review heading before
    // it is asked again.
    if (askKey(kChangeQuestion, "YN") == 'N') return values;
    reviewValues(question, values);
  }
}

void writeComparisonValues(std::string_view workDrive, std::span<const std::string> values) {
  // A full work drive leaves no part of the list to be taken for the list.
  writeWholeFile(onWorkDrive(workDrive, kComparisonValuesFile), 4, [&](int channel) {
    for (const std::string& value : values) writeItems(channel, {Item{value}});
  });
}

}  // namespace korvinex::main_program
