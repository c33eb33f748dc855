#include "select_sort/korvine1/move_fields.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/answers.h"
#include "common/console.h"
#include "common/errors.h"
#include "common/field_list.h"
#include "common/format.h"
#include "common/free_memory.h"
#include "common/number_text.h"
#include "common/program_main.h"
#include "common/record.h"
#include "common/record_file.h"
#include "common/text_order.h"
#include "select_sort/korvine1/key_forms.h"
#include "select_sort/korvine1/key_pass.h"

namespace korvinex::korvine1 {

namespace {

// Set-up.
constexpr std::array kPaddingNote = {
    "NOTE: PADDING BLANKS WILL BE REMOVED FROM FIELDS THAT ARE NOW COMMA",
    "      DELIMITED BUT CAME FROM FIXED LENGTH FIELD DATA BASE MANAGERS",
};
constexpr std::string_view kAskChange =
    "Will you change field contents for some records? (Y/N) -===>";
constexpr std::string_view kAskUpper =
    "Do you want to convert lower case to upper case? (Y/N) -===>";
constexpr std::array kRecordTypes = {
    "THESE ARE THE TWO TYPES OF RECORDS THAT CAN BE PRODUCED",
    "",
    "   1-STANDARD 'BASIC' (COMMA DELIMITED FIELD) TYPE RECORDS",
    "               Record 1 =    FIELD1,FIELD2,FIELD3,FIELD4",
    "               Record 2 =    FIELD1,FIELD2,FIELD3,FIELD4",
    "",
    "",
    "   2-SPECIAL CARRIAGE RETURN DELIMITED TYPE",
    "               Record 1 =    FIELD1",
    "                             FIELD2",
    "                             FIELD3",
    "                             FIELD4",
    "   Blank line(s) between ====>         (KORVINEX will allow 0-4)",
    "               Record 2 =    FIELD1",
    "                             FIELD2",
    "                             FIELD3",
    "                             FIELD4",
    "",
    "TYPE 2 IS NOT A TYPICAL FILE AND IS NOT FOR LATER USE BY KORVINEX.",
    "",
};
constexpr std::string_view kAskType =
    "?WHICH TYPE  DO YOU WANT FOR THE NEW FILE? (1 OR 2) ----===>";
constexpr std::string_view kAskTypeBlankLines =
    "?HOW MANY BLANK LINES BETWEEN RECORDS?   (0-4)  --------===>";

// Record display.
constexpr std::string_view kRecord = "Record ";
constexpr std::string_view kDisplayed = " DISPLAYED)";
constexpr std::string_view kAskNext =
    "<N>ext record      or          (RETURN=CONTINUE PROGRAM)===>";
constexpr std::string_view kNoMoreRecords = "<NO MORE RECORDS IN THE FILE...Wait>";
constexpr std::string_view kInvalidChoice = "<INVALID CHOICE>";

// Field order.
constexpr std::string_view kAskFieldBefore = "Field # to be FIELD ";
constexpr std::string_view kAskFieldAfter = " in NEW file OR <RETURN> if no more ===>";
constexpr std::string_view kAlreadySelected = "<FIELD ALREADY SELECTED>";
constexpr std::string_view kAskName = "PROMPT NAME for the FIELD ===>";
constexpr std::string_view kForNewFile = "FOR NEW FILE*";
constexpr std::string_view kSelected = "SELECTED";
constexpr std::string_view kAskLastType =
    "Is the Last Field to be (C)haracter or (N)umeric (C/N) -===>";
constexpr std::string_view kAskRecordNumbers =
    "Should RELATIVE RECORD NUMBERS be written to file?(Y/N) ===>";
constexpr std::array kIndexNote = {
    "Since you selected only 1 field with record number,you may be producing",
    "an index. Therefore you can have a chance to limit the number of",
    "characters taken from the selected field to keep the index size small,",
    "and then you can elect to index on last name if the field is full name.",
    "",
    "           0     =  No limit.. take entire field contents",
    "",
    "           1 - 9 =  Number of characters to take from field",
    "",
};
constexpr std::string_view kAskIndexLength =
    "         Enter your selection ( 0 - 9 ) ----------------===>";
constexpr std::string_view kAskLastName =
    "Index on last name part of full name field (Y/N) -------===>";

// Processing.
constexpr std::string_view kAskNextChange =
    "Next RECORD # to update....<RETURN> or <0> if no more --===>";
constexpr std::string_view kMustBeHigher =
    "<RECORD NUMBER MUST BE HIGHER THAN THE PREVIOUS...Try again...>";
constexpr std::string_view kWriting = "Writing new record layouts to ";
constexpr std::string_view kWait = " Wait..";
constexpr std::string_view kNumericComma = "COMMAS NOT ALLOWED IN NUMERIC LAST FIELD";

// Change dialog.
constexpr std::string_view kContinuedHeading = " (continued)";
constexpr std::string_view kAskChangeMore =
    "Enter field # to change or <RETURN> for more fields ----===>";
constexpr std::string_view kAskChangeField =
    "Enter field # to change or <RETURN> if no more changes -===>";
constexpr std::string_view kChangeHint =
    "For NO CHANGE enter ASIS        <RETURN> to NULL (CLEAR) FIELD";
constexpr std::string_view kChangeTo = "Change to ==>";

// The input channel is the key pass's, which its stop for a misaligned
// record closes.
constexpr int kOutputChannel = 5;
constexpr int kBufferUnits = 10;
constexpr int kEntriesPerChangePage = 10;

// The user's answers, in the order asked.
struct MoveChoices {
  bool change = false;
  bool upperCase = false;
  char recordType = '1';
  int blankLines = 0;              // type 2
  std::vector<int> picked;         // field numbers from 1, in new-file order
  std::vector<std::string> names;  // with change: one per picked field
  bool numericLast = false;
  bool recordNumbers = false;  // type 1
  int indexLength = 0;         // one-field index: 0 whole field
  bool lastNameIndex = false;
};

// A one-key question: a key outside the answers blanks the line and asks
// again. With questionLeaves, "?" goes back to KORVINEX. Returns the key in
// upper case.
char askKey(std::string_view prompt, std::string_view answers, bool questionLeaves = false) {
  Console& con = console();
  if (screen().column() != 1) screen().newLine();
  const int row = con.model().cursorRow;
  for (;;) {
    con.moveCursor(row, 0);
    screen().text(prompt);
    const int key = con.readChoiceKey();
    const char upper = key > 0 && key < 256 ? toUpper(static_cast<char>(key)) : 0;
    if (questionLeaves && upper == '?') backToKorvinex();
    if (upper != 0 && answers.find(upper) != std::string_view::npos) {
      screen().newLine();
      return upper;
    }
    con.moveCursor(row, 0);
    con.printNormal(std::string(79, ' '));
  }
}

// The number in an answer, as the system reads numbers; whole numbers only
// matter here.
int64_t numberIn(const std::string& answer) {
  const double v = valueOfText(answer);
  return v < -1e12 ? -1000000000000 : v > 1e12 ? 1000000000000 : static_cast<int64_t>(v);
}

// --- Set-up -------------------------------------------------------------------

void askSetUp(MoveChoices& c) {
  Console& con = console();
  con.clearScreen();
  for (const char* line : kPaddingNote) screen().textLine(line);
  screen().textLine("");
  c.change = askKey(kAskChange, "YN") == 'Y';
  c.upperCase = askKey(kAskUpper, "YN") == 'Y';
  con.clearScreen();
  for (const char* line : kRecordTypes) screen().textLine(line);
  c.recordType = askKey(kAskType, "12", true);
  if (c.recordType == '2') c.blankLines = askKey(kAskTypeBlankLines, "01234", true) - '0';
  con.clearScreen();
}

// --- Record display -------------------------------------------------------------

// Reads the next record into the table; false at the end of its file.
bool readRecord(RecordLines& records, int fieldCount, FieldTable& table) {
  std::string line;
  if (!records.next(line)) return false;
  // The display shows what the line holds; a misaligned record stops the
  // job only when it is processed.
  table.assign(static_cast<size_t>(fieldCount), std::string());
  splitRecordLine(line, fieldCount, table);
  return true;
}

// Shows the records one at a time until RETURN; returns the last one shown.
FieldTable displayRecords(const Korvine1Job& job) {
  Console& con = console();
  std::vector<std::string> files = {job.params.inputFile};
  if (!job.params.mergeFile.empty()) files.push_back(job.params.mergeFile);
  FieldTable table(static_cast<size_t>(job.fieldCount));
  for (;;) {
    int32_t number = 0;
    for (const std::string& file : files) {
      if (!openIfPresent(kInputChannel, file, 0, kBufferUnits)) continue;
      RecordLines records(kInputChannel);
      while (readRecord(records, job.fieldCount, table)) {
        ++number;
        con.clearScreen();
        if (number <= job.recordCount) {
          screen().text(kRecord);
          screen().number(number, AfterNumber::MoreItems);
        }
        screen().text(" (");
        screen().text(file);
        screen().textLine(kDisplayed);
        printFieldList(screen(), table);
        screen().text(kAskNext);
        for (;;) {
          const int key = con.readChoiceKey();
          if (key == 'N' || key == 'n') break;
          if (key == kKeyReturn) {
            closeFile(kInputChannel);
            return table;
          }
          screen().newLine();
          screen().text(kInvalidChoice);
        }
      }
      closeFile(kInputChannel);
    }
    // Files without a record to show would go round for ever.
    if (number == 0) return table;
    screen().newLine();
    screen().textLine(kNoMoreRecords);
    con.delayMs(kMessagePauseMs);
  }
}

// --- Field order ------------------------------------------------------------------

void askFieldOrder(const Korvine1Job& job, MoveChoices& c, FieldTable& table) {
  const int n = job.fieldCount;
  for (int k = 1; k <= n; ++k) {
    for (;;) {
      screen().text(kAskFieldBefore);
      screen().number(k, AfterNumber::MoreItems);
      const std::string answer = askLineAtCursor(kAskFieldAfter);
      if (answer.empty()) {
        if (!c.picked.empty()) return;
        // Nothing picked: there is no new file to write, and only this
        // answer can leave the question.
        deleteFile(kOutputChannel);
        backToKorvinex();
      }
      const int64_t field = numberIn(answer);
      if (field < 1 || field > n) {
        screen().textLine(kInvalidChoice);
        continue;
      }
      if (std::find(c.picked.begin(), c.picked.end(), field) != c.picked.end()) {
        screen().textLine(kAlreadySelected);
        continue;
      }
      c.picked.push_back(static_cast<int>(field));
      std::string& entry = table[static_cast<size_t>(field - 1)];
      std::string mark = fittedText(entry, 14) + "..(" + std::to_string(k) + "-";
      if (c.change) {
        const std::string name = askLineAtCursor(kAskName);
        c.names.push_back(name);
        mark += fittedText(name, 12) + ")*";
      } else {
        mark += kForNewFile;
      }
      entry = mark;
      break;
    }
  }
}

void askOutputForm(MoveChoices& c) {
  Console& con = console();
  c.numericLast = askKey(kAskLastType, "CN") == 'N';
  if (c.recordType != '1') return;
  c.recordNumbers = askKey(kAskRecordNumbers, "YN") == 'Y';
  if (c.picked.size() != 1 || !c.recordNumbers || c.numericLast) return;
  con.clearScreen();
  for (const char* line : kIndexNote) screen().textLine(line);
  screen().text(kAskIndexLength);
  for (;;) {
    const int key = con.readChoiceKey();
    if (key >= '0' && key <= '9') {
      c.indexLength = key - '0';
      break;
    }
    con.beep();
  }
  screen().newLine();
  c.lastNameIndex = askKey(kAskLastName, "YN") == 'Y';
}

// --- Processing ----------------------------------------------------------------

struct Progress {
  int32_t recordsRead = 0;
  int32_t nextChange = 0;
  bool changeMode = false;
  bool writingShown = false;
};

void askNextChange(Progress& p) {
  Console& con = console();
  for (;;) {
    const std::string answer = askLineAtCursor(kAskNextChange);
    const int64_t number = numberIn(answer);
    if (answer.empty() || number == 0) {
      p.changeMode = false;
      return;
    }
    if (number < 0) {
      screen().textLine(kInvalidChoice);
      con.delayMs(kMessagePauseMs);  // readable before the screen is cleared
      con.clearScreen();
      continue;
    }
    if (number <= p.recordsRead) {
      screen().textLine(kMustBeHigher);
      screen().textLine("");
      continue;
    }
    p.nextChange = static_cast<int32_t>(std::min<int64_t>(number, INT32_MAX));
    return;
  }
}

void showEntry(int k, const std::string& name, const std::string& text, std::string_view colon) {
  screen().formatted("##", {static_cast<double>(k)});
  screen().text(")");
  screen().text(name);
  screen().text(colon);
  screen().textLine(text);
}

// The picked fields of one record, as the change dialogue shows them.
struct ChangeScreen {
  const MoveChoices& c;
  Record& record;
  int32_t recordNumber;

  int count() const { return static_cast<int>(c.picked.size()); }
  std::string nameOf(int k) const {
    return k <= static_cast<int>(c.names.size()) ? c.names[k - 1] : "";
  }
  std::string& fieldOf(int k) const { return record[c.picked[k - 1] - 1]; }
  void heading(std::string_view tail) const {
    screen().text(kRecord);
    // A number printed with more on its line has its blank after it.
    screen().number(recordNumber, tail.empty() ? AfterNumber::LastItem : AfterNumber::MoreItems);
    screen().textLine(tail);
  }
};

// The fields page by page, then the question which to change: the answer,
// given at the end of a page or after the last.
std::string listForChange(const ChangeScreen& s) {
  Console& con = console();
  con.clearScreen();
  s.heading("");
  const int count = s.count();
  for (int k = 1; k <= count; ++k) {
    showEntry(k, s.nameOf(k), s.fieldOf(k), ": ");
    if (k % kEntriesPerChangePage == 0 && k < count) {
      std::string answer = askLineAtCursor(kAskChangeMore);
      if (!answer.empty()) return answer;
      con.clearScreen();
      s.heading(kContinuedHeading);
    }
  }
  return askLineAtCursor(kAskChangeField);
}

// The field an answer picks, asked again until it names one; 0 for RETURN,
// which ends the dialogue.
int fieldToChange(const ChangeScreen& s, std::string answer) {
  for (;;) {
    if (answer.empty()) return 0;
    const int64_t k = numberIn(answer);
    if (k >= 1 && k <= s.count()) return static_cast<int>(k);
    screen().textLine(kInvalidChoice);
    answer = askLineAtCursor(kAskChangeField);
  }
}

// The new text of field K; ASIS keeps the old one.
void changeField(const ChangeScreen& s, int k) {
  screen().textLine(kChangeHint);
  screen().textLine("");
  showEntry(k, s.nameOf(k), s.fieldOf(k), ":");
  for (;;) {
    std::string text = askLineAtCursor(kChangeTo);
    if (toUpper(text) == "ASIS") return;
    if (s.c.upperCase) text = toUpper(text);
    if (!fitsQuotedItem(text)) {
      screen().textLine(kQuotesNotAllowed);
      screen().textLine("");
      continue;
    }
    s.fieldOf(k) = text;
    return;
  }
}

void changeDialog(const MoveChoices& c, Record& record, int32_t recordNumber) {
  const ChangeScreen s{c, record, recordNumber};
  for (;;) {
    const int k = fieldToChange(s, listForChange(s));
    if (k == 0) return;
    changeField(s, k);
  }
}

// How the picked fields of a record can be written.
enum class Layout { Written, NumericComma, Unwritable };

// The type-1 line of the record's picked fields. NumericComma when a
// numeric last field holds a comma (the user changes it), Unwritable when a
// field would not read back from the line (a double quote where it would
// cut the record); LINE is then not made.
Layout assembleLine(const MoveChoices& c, const Record& record, std::string& line) {
  Record out;
  out.reserve(c.picked.size());
  for (int field : c.picked) out.push_back(record[field - 1]);
  std::string& last = out.back();
  if (c.lastNameIndex) last = lastNamePart(last);
  if (c.indexLength > 0) last = fittedText(last, static_cast<size_t>(c.indexLength));
  if (c.numericLast && last.find(',') != std::string::npos) return Layout::NumericComma;
  const LastFieldType type = c.numericLast ? LastFieldType::Numeric : LastFieldType::Character;
  if (!recordLineReadsBack(out, type)) return Layout::Unwritable;
  line = assembleRecordLine(out, type);
  return Layout::Written;
}

// False, nothing written, when a picked field would not read back from the
// new file.
bool writeRecord(const MoveChoices& c, Record& record, int32_t recordNumber) {
  if (c.recordType == '2') {
    for (int field : c.picked) {
      const std::string& text = record[field - 1];
      if (!fieldReadsBack(text, quotedInRecordLine(text))) return false;
    }
    for (int field : c.picked) {
      const std::string& text = record[field - 1];
      if (quotedInRecordLine(text)) {
        writeItems(kOutputChannel, {Item(text)});
      } else {
        writeLine(kOutputChannel, text);
      }
    }
    for (int i = 0; i < c.blankLines; ++i) writeLine(kOutputChannel, "");
    return true;
  }
  std::string line;
  for (;;) {
    const Layout layout = assembleLine(c, record, line);
    if (layout == Layout::Unwritable) return false;
    if (layout == Layout::Written) break;
    console().clearScreen();
    screen().textLine(kNumericComma);
    console().delayMs(kMessagePauseMs);  // the dialog clears the screen
    changeDialog(c, record, recordNumber);
  }
  if (c.recordNumbers) {
    writeFormatted(kOutputChannel, "&\\,&", {numberText(recordNumber), line});
  } else {
    writeLine(kOutputChannel, line);
  }
  return true;
}

void processFile(const Korvine1Job& job, const MoveChoices& c, Progress& p,
                 const std::string& name) {
  openFile(kInputChannel, name, 0, kBufferUnits);
  RecordLines records(kInputChannel);
  Record record;
  std::string line;
  for (;;) {
    if (p.changeMode && p.nextChange == p.recordsRead) askNextChange(p);
    if (!p.changeMode && !p.writingShown) {
      screen().text(kWriting);
      screen().text(job.params.outputFile);
      screen().textLine(kWait);
      p.writingShown = true;
    }
    if (!records.next(line)) break;
    // A record that does not fill its own line would shift every later
    // field into the wrong column of the new file: stop, as the key pass does.
    if (!splitRecordLine(line, job.fieldCount, record)) {
      deleteFile(kOutputChannel);
      stopForBadRecords(job, p.recordsRead + 1, BadRecord::Misaligned);
    }
    for (std::string& field : record) {
      if (c.upperCase) field = toUpper(field);
      trimLastField(field);
    }
    ++p.recordsRead;
    if (job.memoryMonitor) {
      screen().number(static_cast<double>(largestFreeBlock()), AfterNumber::LastItem);
      screen().newLine();
    }
    if (p.changeMode && p.recordsRead == p.nextChange) changeDialog(c, record, p.recordsRead);
    if (!writeRecord(c, record, p.recordsRead)) {
      // The new file would give other values back: none of it is kept.
      deleteFile(kOutputChannel);
      stopForBadRecords(job, p.recordsRead, BadRecord::Unwritable);
    }
  }
  closeFile(kInputChannel);
}

}  // namespace

void runMoveFields(const Korvine1Job& job) {
  Console& con = console();
  MoveChoices choices;
  askSetUp(choices);
  FieldTable table = displayRecords(job);
  con.clearScreen();
  printFieldList(screen(), table);
  createOutputFile(kOutputChannel, job.params.outputFile, 0, kBufferUnits);
  askFieldOrder(job, choices, table);
  con.clearScreen();
  printFieldList(screen(), table);
  screen().text(kSelected);
  for (int field : choices.picked) screen().text("-" + std::to_string(field));
  screen().newLine();
  askOutputForm(choices);
  con.clearScreen();

  Progress progress;
  progress.changeMode = choices.change;
  try {
    processFile(job, choices, progress, job.params.inputFile);
    if (!job.params.mergeFile.empty()) processFile(job, choices, progress, job.params.mergeFile);
    closeFile(kOutputChannel);
  } catch (const RuntimeError&) {
    // A full disk or a vanished input: the error screen follows, and a new
    // file holding only the first records must not be taken for the whole;
    // the name keeps its old file.
    if (channelOpen(kOutputChannel)) deleteFile(kOutputChannel);
    throw;
  }
  backToKorvinex();
}

}  // namespace korvinex::korvine1
