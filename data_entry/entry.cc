#include "data_entry/entry.h"

#include <string>
#include <string_view>

#include "common/answers.h"
#include "common/console.h"
#include "common/number_text.h"
#include "common/record.h"
#include "common/record_file.h"
#include "common/text_order.h"
#include "common/word_wrap.h"
#include "data_entry/prompt_files.h"
#include "data_entry/questions.h"
#include "data_entry/record_print.h"

namespace korvinex::korvine4 {

namespace {

// The data-entry screen.
constexpr std::string_view kAdded = " added";
constexpr std::string_view kAddedTo = " to ";
constexpr std::string_view kEndEntryNote = " [To END data ENTRY type ENDENTRY for any FIELD]";
constexpr std::string_view kDitto = "=";
constexpr std::string_view kNumericComma = "COMMAS NOT ALLOWED IN NUMERIC LAST FIELD";
constexpr std::string_view kNumbersOnly = "ONLY A NUMBER ALLOWED IN NUMERIC LAST FIELD";

// The review screen.
constexpr std::string_view kTooLong = "RECORD TOO LONG FOR YOUR FIXED LENGTH FILE. REDUCE BY ";
constexpr std::string_view kMisaligned =
    "RECORD DOES NOT SPLIT INTO ITS FIELDS - SHOWN, NOT WRITTEN BACK";
constexpr std::string_view kRecord = "Record ";
constexpr std::string_view kOf = " of ";
constexpr std::string_view kContinued = " (continued)";
constexpr std::string_view kContinuedUpdate = " (contin.)";
constexpr std::string_view kAskMoreFields =
    "Enter field # to change or <RETURN> for more fields ----===>";
constexpr std::string_view kAskReview =
    "P=PRINT   N=NEW FORMAT   FIELD#=CHANGE   RETURN=NO CHANGE==>";

// The field change.
constexpr std::string_view kChangeHint =
    "For NO CHANGE enter ASIS        <RETURN> to NULL (CLEAR) FIELD";
constexpr std::string_view kAsIs = "ASIS";

constexpr int kReviewWidth = 78;
constexpr int kHintRow = 22;
constexpr int kChangeRow = 23;

// A typed value that the record line could not give back, or none. A
// numeric last field takes a number or nothing: any other text would be
// read as 0 by every total, numeric sort and numeric test.
std::string_view refusalOf(const EntryJob& job, int field, const std::string& text) {
  if (!fitsQuotedItem(text)) return kQuotesNotAllowed;
  if (field != job.fieldCount || job.lastField != LastFieldType::Numeric) return {};
  if (text.find(',') != std::string::npos) return kNumericComma;
  if (!text.empty() && !isNumberText(text)) return kNumbersOnly;
  return {};
}

// A refusal that is not about the characters of the value rings the bell.
void ringForRefusal(std::string_view refusal) {
  if (refusal == kNumbersOnly) console().beep();
}

// Abbreviations in file order, each compared with what the ones before made.
std::string expanded(const EntryJob& job, std::string text) {
  for (const Abbreviation& entry : job.abbreviations)
    if (text == entry.abbreviation) text = entry.replacement;
  return text;
}

// One record on the data-entry screen; false when ENDENTRY ended the entry.
bool typeRecord(EntryJob& job) {
  Console& c = console();
  PrintStatements& out = screen();
  c.clearScreen();
  showFreeMemory(job);
  out.number(job.added, AfterNumber::MoreItems);
  out.text(kAdded);
  if (job.option == '7') {
    out.text(kAddedTo);
    out.number(job.recordCount, AfterNumber::MoreItems);
  }
  screen().textLine(kEndEntryNote);
  for (int i = 1; i <= job.fieldCount; ++i) {
    const size_t k = static_cast<size_t>(i - 1);
    for (;;) {
      out.text(job.displayPrompts[k]);
      out.text(":");
      std::string text = c.readLineInput(LineRoom::ScrollsScreen);
      out.newLine();
      if (isEndEntry(text)) return false;
      text = expanded(job, std::move(text));
      if (text == kDitto) text = job.ditto[k];
      const std::string_view refusal = refusalOf(job, i, text);
      if (!refusal.empty()) {
        out.text(refusal);
        ringForRefusal(refusal);
        out.newLine();
        out.newLine();
        continue;
      }
      job.values[k] = text;
      job.ditto[k] = std::move(text);
      break;
    }
  }
  return true;
}

// "Record " and the number the record has or will have in the file; for
// option 9 with the number of records and the search.
void printHeader(const EntryJob& job, bool continued) {
  PrintStatements& out = screen();
  out.text(kRecord);
  if (job.option == '9') {
    out.number(recordOnScreen(job), AfterNumber::MoreItems);
    out.text(kOf);
    out.number(job.recordCount, AfterNumber::MoreItems);
    if (continued) out.text(kContinuedUpdate);
    out.text(job.searchHeader);
  } else {
    out.number(recordOnScreen(job), continued ? AfterNumber::MoreItems : AfterNumber::LastItem);
    if (continued) out.text(kContinued);
  }
  out.newLine();
}

// Field I on its line, the value wrapped under itself when it is too long.
void showField(const EntryJob& job, int i) {
  PrintStatements& out = screen();
  const size_t k = static_cast<size_t>(i - 1);
  std::string head = i < 10 ? " " : "";
  head += std::to_string(i) + ")" + job.displayPrompts[k] + ": ";
  const int indent = job.displayLength + 5;
  bool first = true;
  for (std::string_view piece : wrapValue(job.values[k], kReviewWidth - indent)) {
    out.text(first ? head : std::string(static_cast<size_t>(indent), ' '));
    out.text(piece);
    out.newLine();
    first = false;
  }
}

// The group the review screen starts with after a change of field K.
int groupOf(const EntryJob& job, int k) {
  if (job.fieldsPerScreen == 10) return (k - 1) / 10 * 10 + 1;
  return k <= 20 ? 1 : 21;
}

// Field change: ASIS keeps the value, RETURN empties it, a text replaces it.
void changeField(EntryJob& job, int k) {
  Console& c = console();
  const size_t index = static_cast<size_t>(k - 1);
  job.groupStart = groupOf(job, k);
  job.changed = true;
  c.moveCursor(kHintRow, 0);
  c.clearToLineEnd();
  c.printNormal(kChangeHint);
  c.moveCursor(kChangeRow, 0);
  c.clearToLineEnd();
  c.clearBelow();
  for (;;) {
    c.moveCursor(kChangeRow, 0);
    c.clearToLineEnd();
    screen().text(job.displayPrompts[index] + ": ");
    std::string text = readBarAnswer(LineRoom::ScrollsScreen);
    // ASIS keeps the value unchecked: one read from the file is tested when
    // the record is accepted.
    const bool asIs = toUpper(text) == kAsIs;
    if (asIs) text = job.values[index];
    const std::string_view refusal = asIs ? std::string_view() : refusalOf(job, k, text);
    if (!refusal.empty()) {
      c.clearToLineEnd();
      c.printNormal(refusal);
      ringForRefusal(refusal);
      continue;
    }
    job.values[index] = text;
    job.ditto[index] = std::move(text);
    return;
  }
}

// A field number 1..n in an answer, or 0.
int fieldNumberIn(const EntryJob& job, const std::string& answer) {
  const int32_t value = wholeNumber(answer);
  return value >= 1 && value <= job.fieldCount ? value : 0;
}

// Lines of a fixed-length file have their length; others take any.
bool lengthLimited(const EntryJob& job) { return job.option == '9' || job.fileKind == "R"; }

// The review pauses after fields 10, 20 and 30 at 10 fields per screen and
// after field 20 at 20; after field 40 the final question follows at once.
bool pausesAfter(const EntryJob& job, int i) {
  if (job.fieldCount < 10) return false;
  if (job.fieldsPerScreen == 10) return i == 10 || i == 20 || i == 30;
  return i == 20;
}

enum class ReviewAnswer { Accept, Again };

// A field number answered at the review screen: that field changed, true;
// any other answer, or a field of a record shown but never written back,
// false (the caller rings the bell).
bool changedField(EntryJob& job, const std::string& answer) {
  const int k = fieldNumberIn(job, answer);
  if (k == 0 || job.misaligned) return false;
  changeField(job, k);
  return true;
}

// The fields from the current group on, with the pauses of 10 or 20 fields,
// under the refusal of the last attempt to accept (TOPLINE); Again when a
// field change or a print asks for the screen once more.
ReviewAnswer showReview(EntryJob& job, const std::string& topLine) {
  Console& c = console();
  PrintStatements& out = screen();
  const int n = job.fieldCount;
  c.clearScreen();
  if (job.misaligned) {
    out.text(kMisaligned);
    out.newLine();
  } else if (!topLine.empty()) {
    out.text(topLine);
    out.newLine();
  }
  printHeader(job, false);
  for (int i = job.groupStart; i <= n; ++i) {
    showField(job, i);
    if (!pausesAfter(job, i)) continue;
    for (;;) {
      const std::string answer = askLine(kAskMoreFields);
      if (answer.empty()) break;
      if (changedField(job, answer)) return ReviewAnswer::Again;
      c.beep();
    }
    c.clearScreen();
    printHeader(job, true);
  }
  for (;;) {
    const std::string answer = toUpper(askLine(kAskReview));
    if (answer.empty()) return ReviewAnswer::Accept;
    if (answer == "P" || answer == "N" || answer == "PR") {
      printFromReview(job, answer != "P");
      job.groupStart = 1;
      return ReviewAnswer::Again;
    }
    if (changedField(job, answer)) return ReviewAnswer::Again;
    c.beep();
  }
}

// The record is taken after a refused attempt: the refusal leaves the top
// row, where it still stands unless the fields scrolled it away, so that it
// does not stay over the questions that follow.
void clearRefusal(const std::string& refusal) {
  if (refusal.empty()) return;
  Console& c = console();
  const ScreenModel& m = c.model();
  for (size_t i = 0; i < refusal.size() && i < static_cast<size_t>(kColumns); ++i)
    if (m.at(0, static_cast<int>(i)).character != static_cast<unsigned char>(refusal[i])) return;
  const int row = c.cursorRow(), column = c.cursorColumn();
  c.moveCursor(0, 0);
  c.clearToLineEnd();
  c.moveCursor(row, column);
}

}  // namespace

std::string recordLine(const EntryJob& job) {
  return assembleRecordLine(job.values, job.lastField);
}

std::optional<std::string> reviewRecord(EntryJob& job) {
  std::string topLine;
  for (;;) {
    if (showReview(job, topLine) == ReviewAnswer::Again) continue;
    // An unchanged record stays as it is in the file, however its rebuilt
    // line would look; a misaligned one would lose or shift fields.
    if (job.option == '9' && (!job.changed || job.misaligned)) return std::nullopt;
    std::string line = recordLine(job);
    const int32_t length = static_cast<int32_t>(line.size());
    if (lengthLimited(job) && length > job.recordLength) {
      topLine = std::string(kTooLong) + displayNumberText(length - job.recordLength, false);
      continue;
    }
    // A value kept from the file as it was (ASIS) is tested here: a comma in
    // a numeric last field would split it when the line is read again.
    if (!recordLineReadsBack(job.values, job.lastField)) {
      topLine = kNumericComma;
      continue;
    }
    clearRefusal(topLine);
    return line;
  }
}

void enterRecords(EntryJob& job) {
  const size_t n = static_cast<size_t>(job.fieldCount);
  for (;;) {
    job.values.assign(n, std::string());
    job.changed = false;
    job.groupStart = 1;
    if (!typeRecord(job)) return;
    // Options 6 and 7 always have a line to write.
    const std::string line = *reviewRecord(job);
    writeLineThrough(kDataChannel, line);
    // A new file takes the place of an old one of its name with its first
    // record; the records after it go straight into it.
    commitOutputFile(kDataChannel);
    ++job.added;
  }
}

void endEntry(EntryJob& job) {
  closeFile(kDataChannel);
  job.recordCount += job.added;
  job.added = 0;  // counted now; the next job starts from the new count
  askPromptStore(job);
}

}  // namespace korvinex::korvine4
