/*
 * Runs the dialogue that describes a new field and then starts the copy that writes it. addFields
 * loops over the type menu; the chosen letter becomes the type of an AddedField, askQuestions
 * sends it to the helpers that fill in its other members, and the finished description goes to
 * copyWithAddedField. The helpers repeat a question until the answer is usable, so the copy can
 * rely on the ranges. A BackToMenu thrown during the questions drops the description and shows the
 * type menu again; at the menu itself it leaves the option.
 */
#include "reports/add_fields.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "common/answers.h"
#include "common/console.h"
#include "common/errors.h"
#include "common/field_list.h"
#include "common/format.h"
#include "common/number_text.h"
#include "common/program_main.h"
#include "common/record.h"
#include "common/record_file.h"
#include "reports/add_fields_copy.h"
#include "reports/record_display.h"

namespace korvinex::korvine6 {

namespace {

// The type menu: an entry's second line stands directly below its first.
struct TypeLine {
  std::string_view text;
  bool continuesEntry;
};
constexpr std::array<TypeLine, 10> kTypeLines = {{
    {"        A - TOTAL OF ANY NUMBER OF FIELDS ADDED TOGETHER NUMERICALLY", false},
    {"        B - BLANK NEW FIELDS - Fill-in later with Option 8 or 9", false},
    {"        C - CALCULATED FIELD - 1st FIELD chosen acted on by 2nd Choice", false},
    {"            ( 1st X 2nd  ) ( 1st / 2nd  ) ( 1st + 2nd  ) ( 1st - 2nd )", true},
    {"        F - FACTORED FIELD   - Chosen FIELD acted on by keyed-in value", false},
    {"            ( Field X Val) ( Field / Val) (Field + Val ) ( Field - Val)", true},
    {"        R - RUNNING TOTAL for a SELECTED FIELD", false},
    {"        J - JOINING OF TWO FIELDS ON A CHARACTER BASIS", false},
    {"        K - KEYED-IN NEW FIELD (ALL RECORDS WILL HAVE SAME NEW INFO)", false},
    {"        L - ADDING A LAST NAME TAKEN FROM A FULL NAME FIELD", false},
}};
constexpr std::string_view kAskType = "Select the type of NEW FIELD to add -------===>";
// addFields casts the accepted key straight to AddedFieldType, so these letters must be the enum's
// character values. A new type needs its letter here and in the enum, a line in the menu and a
// case in askQuestions.
constexpr std::string_view kTypes = "ABCFRJKL";
// Shown both for a file that is already full and for too large a count of blank fields. The number
// is part of the text, so it has to be kept in step with kMaxFields.
constexpr std::string_view kFortyFields = "40 IS MAXIMUM NUMBER OF FIELDS";

// The fields of a calculation, a running total, a join.
constexpr std::string_view kAskCalculationField =
    "CHOOSE A FIELD TO USE FOR CALCULATION ------------------===>";
constexpr std::string_view kAskRunningField =
    "CHOOSE A FIELD TO PRODUCE RUNNING TOTAL ON -------------===>";
constexpr std::string_view kAskJoinedField =
    "CHOOSE A FIELD TO BE JOINED TO -------------------------===>";
constexpr std::string_view kAskSecondField =
    "FIELD TO MULTIPLY,DIVIDE,ADD,SUBTRACT BY ---------------===>";
constexpr std::string_view kAskFactor =
    "ENTER NUMBER TO USE AS THE EXTERNAL FACTOR -------------===>";
constexpr std::string_view kAskJoinWith =
    "FIELD TO JOIN WITH THE PREVIOUSLY SELECTED FIELD -------===>";
constexpr std::string_view kAskFirstLength =
    "# OF CHARACTERS FROM FIRST JOIN FIELD (1-50) ----===>";
constexpr std::string_view kAskSecondLength =
    "# OF CHARACTERS FROM SECOND JOIN FIELD (1-50) ---===>";
constexpr std::string_view kAskSeparator = "SEPARATING CHARACTERS DESIRED (RETURN=NONE) ---===>";

// The arithmetic process and the decimal places.
constexpr std::array<std::string_view, 4> kProcessLines = {
    "1 - MULTIPLY -FIELD SELECTED FIRST BY FIELD SELECTED SECOND (OR FACTOR)",
    "2 - DIVIDE   -FIELD SELECTED FIRST BY FIELD SELECTED SECOND (OR FACTOR)",
    "3 - ADD      -THE FIELDS (OR FIELD PLUS FACTOR) TOGETHER)",
    "4 - SUBSTRACT-FIELD SELECTED 2ND (OR FACTOR) FROM FIELD SELECTED FIRST",
};
constexpr std::string_view kAskProcess =
    "SELECT ARITHMETIC PROCESS ------------------------------===>";
constexpr std::string_view kAskPlaces =
    "NUMBER OF DECIMAL PLACES DESIRED (0-4) -----------------===>";

// The fields of a total.
constexpr std::string_view kAskTotalled = "FIELD # to CUMULATE as item ";
constexpr std::string_view kAskTotalledEnd = " or <RETURN> if no more-===>";
constexpr std::string_view kAtLeastTwo = "MUST PICK AT LEAST 2 FIELDS";
constexpr std::string_view kAlreadySelected = "ALREADY SELECTED";
constexpr std::string_view kTotalledMark = "...ADD +";

// A keyed-in field.
constexpr std::string_view kAskKind = "IS IT TO BE CHARACTER OR NUMERIC (C/N) ----===>";
constexpr std::string_view kEnterData = "ENTER DATA DESIRED IN NEW LAST FIELD";
constexpr std::string_view kAskData = ")===>";
constexpr std::string_view kNumericComma = "COMMAS NOT ALLOWED IN NUMERIC LAST FIELD";
constexpr std::string_view kAskChange = "ENTER 'C' TO CHANGE ENTRY  ----------------===>";

// A last name, blank fields.
constexpr std::string_view kAskFullName = "Enter field number that has the full name ===>";
constexpr std::string_view kAskBlankCount = "Number of new fields desired --------------===>";
constexpr std::string_view kAskBlankType =
    "Is the Last Field to be (C)haracter or (N)umeric (C/N) -===>";

constexpr size_t kTypeLineWidth = 72;
constexpr int kTypeBoxHeight = 22;
constexpr int kTypeBoxWidth = 76;
constexpr int kProcessRow = 5;
constexpr int kProcessColumn = 5;
constexpr int kProcessBoxTop = 3;
constexpr int kProcessBoxHeight = 6;
constexpr int kBoxWidth = 79;
constexpr uint8_t kBoxAttribute = 2;
// The two join prompts repeat this limit in their own text.
constexpr int kLongestJoin = 50;
constexpr size_t kKeptOfTotalledLine = 10;

void showTypeMenu() {
  Console& c = console();
  PrintStatements& out = c.screen();
  c.clearScreen();
  for (int i = 0; i < 3; ++i) out.newLine();
  for (size_t i = 0; i < kTypeLines.size(); ++i) {
    // Puts an empty line before each entry but the first, while a continuation stays attached to
    // its entry. With the 3 lines above, 10 text lines and 7 gaps use 20 lines, which must stay
    // within the frame's height of 22.
    if (i > 0 && !kTypeLines[i].continuesEntry) out.newLine();
    out.text(fittedText(kTypeLines[i].text, kTypeLineWidth));
    out.newLine();
  }
  c.drawBox(0, 0, kTypeBoxHeight, kTypeBoxWidth, kBoxAttribute);
}

// A field number 1 to N; anything else gets the bell and the question again.
int askFieldNumber(const ReportSession& session, std::string_view prompt) {
  return askNumberInRange(prompt, 1, session.fieldCount);
}

// Turns the digit key into its value, '3' into 3. The accepted keys match the five formats, 0 to 4
// places, that the copy can write.
int askPlaces() { return askKey(kAskPlaces, "01234") - '0'; }

// Gives the process as 1 to 4, the numbers by which the copy picks its arithmetic; the order of
// kProcessLines must therefore stay that of the copy's switch.
int askProcess() {
  Console& c = console();
  c.clearScreen();
  c.drawBox(kProcessBoxTop, 0, kProcessBoxHeight, kBoxWidth, kBoxAttribute);
  // The last line stands on the frame's bottom row: it is written over it,
  // so that all four processes can be read.
  for (size_t i = 0; i < kProcessLines.size(); ++i) {
    // The lines take rows 5 to 8; row 8 is the frame's bottom row, 3 + 6 - 1, so the frame has to
    // be drawn first.
    c.moveCursor(kProcessRow + static_cast<int>(i), kProcessColumn);
    c.printNormal(kProcessLines[i]);
  }
  return askKey(kAskProcess, "1234") - '0';
}

// Asks until the value is not 0, so a factored field is never divided by 0. A calculated field has
// no such check here, since its divisor changes with the record; there the copy gives 0 for a
// division by 0.
double askFactor() {
  for (;;) {
    const double factor = valueOfText(askLine(kAskFactor));
    if (factor != 0) return factor;
    console().beep();
  }
}

void askJoin(const ReportSession& session, AddedField& field) {
  field.firstField = askFieldNumber(session, kAskJoinedField);
  field.secondField = askFieldNumber(session, kAskJoinWith);
  for (;;) {
    field.firstLength = wholeNumber(askLine(kAskFirstLength));
    field.secondLength = wholeNumber(askLine(kAskSecondLength));
    const auto fits = [](int length) { return length >= 1 && length <= kLongestJoin; };
    // Both lengths are tested together, so one bad answer asks for both again: 50 and 1 pass,
    // while 20 and 51 start over from the first length.
    if (fits(field.firstLength) && fits(field.secondLength)) break;
    console().beep();
  }
  // The joined field is written between quotes, which a quote would end.
  for (;;) {
    field.separator = askLine(kAskSeparator);
    if (fitsQuotedItem(field.separator)) return;
    refuseWithPause(kQuotesNotAllowed);
  }
}

// The fields of a total: at least two, each once; RETURN after the second
// ends the list, which ends by itself when every field is in it.
void askTotalled(const ReportSession& session, AddedField& field) {
  Console& c = console();
  // A copy, because chosen lines are overwritten with a mark below and the session's record must
  // keep its values. The resize gives the list exactly one line a field, which keeps the index
  // chosen - 1 inside it.
  FieldTable list = session.shownRecord;
  list.resize(static_cast<size_t>(session.fieldCount));
  // k is the number of the item being asked for, one more than the fields chosen so far. It moves
  // on only after an accepted choice, so a refused answer asks for the same item again.
  for (int k = 1; k <= session.fieldCount;) {
    c.clearScreen();
    printFieldList(c.screen(), list);
    const std::string answer = askLine(std::string(kAskTotalled) + displayNumberText(k, true) +
                                       std::string(kAskTotalledEnd));
    if (answer.empty()) {
      // At k = 3 two fields are already chosen, so RETURN may end the list from here on.
      if (k > 2) return;
      refuseWithPause(kAtLeastTwo);
      continue;
    }
    const int32_t chosen = wholeNumber(answer);
    if (chosen < 1 || chosen > session.fieldCount) {
      c.beep();
      continue;
    }
    // Told by the choices themselves, not by the "+" of the list line, which
    // a record's own value may end in.
    if (std::find(field.totalled.begin(), field.totalled.end(), chosen) != field.totalled.end()) {
      refuseWithPause(kAlreadySelected);
      continue;
    }
    field.totalled.push_back(chosen);
    std::string& line = list[static_cast<size_t>(chosen - 1)];
    // Cuts or fills the line to 10 characters before the mark, so the marks line up: "ADAMS"
    // becomes "ADAMS", five blanks and "...ADD +".
    line = fittedText(line, kKeptOfTotalledLine) + std::string(kTotalledMark);
    ++k;
  }
}

// The value every record gets, typed below the field list; C asks it again.
std::string askKeyedValue(const ReportSession& session, bool numeric) {
  Console& c = console();
  PrintStatements& out = c.screen();
  FieldTable list = session.shownRecord;
  list.resize(static_cast<size_t>(session.fieldCount));
  for (;;) {
    c.clearScreen();
    out.text(kEnterData);
    out.newLine();
    printFieldList(out, list);
    // The prompt starts with the number the new field will have: in a file of 7 fields it asks for
    // field 8.
    out.formatted("##", {static_cast<double>(session.fieldCount + 1)});
    out.text(kAskData);
    std::string value = readBarAnswer();
    // Commas divide the fields of a record line and a numeric last field has no quotes around it,
    // so 1,250 would be read back as two fields. A character value may hold commas.
    if (numeric && value.find(',') != std::string::npos) {
      refuseWithPause(kNumericComma);
      continue;
    }
    if (!fitsQuotedItem(value)) {
      refuseWithPause(kQuotesNotAllowed);
      continue;
    }
    c.promptBarEsc();
    printInBar(kAskChange);
    const int key = c.readChoiceKey();
    if (key == kKeyEscape) throw BackToMenu{};
    // Any key but C and ESC accepts the value; C goes round the loop and the value is typed
    // afresh.
    if (key != 'C' && key != 'c') return value;
  }
}

// The count of empty fields, within the 40 a record may have; RETURN starts
// option 5 again.
void askBlankFields(const ReportSession& session, AddedField& field) {
  Console& c = console();
  for (;;) {
    c.promptBar();
    printInBar(kAskBlankCount);
    c.rememberCursor();
    const std::string answer = readBarAnswer();
    if (answer.empty()) throw BackToMenu{};
    const int32_t count = wholeNumber(answer);
    if (count < 1) {
      c.beep();
      continue;
    }
    // A file of 38 fields can take 2 more, so 3 is refused. addFields has already turned full
    // files away, so at least 1 is possible here.
    if (count > kMaxFields - session.fieldCount) {
      refuseWithPause(kFortyFields);
      continue;
    }
    field.blankFields = count;
    break;
  }
  // The type concerns just the last of the new fields. Three new fields append ,,, when it is
  // numeric and ,,,"" when it is character.
  field.numeric = askKey(kAskBlankType, "CN") == 'N';
}

// The questions of the type, in the order the user meets them.
void askQuestions(const ReportSession& session, AddedField& field) {
  // Each case fills the members that computeNewField or the blank-fields copy reads for that type;
  // the others keep their defaults. Places are asked for exactly the types that numericType()
  // names, as the copy rounds no others.
  switch (field.type) {
    case AddedFieldType::Total:
      askTotalled(session, field);
      field.places = askPlaces();
      break;
    case AddedFieldType::Blank:
      askBlankFields(session, field);
      break;
    case AddedFieldType::Calculated:
      // The order of the two choices matters for divide and subtract: the first field is the left
      // operand, so 10 and then 4 give 2.5 or 6.
      field.firstField = askFieldNumber(session, kAskCalculationField);
      field.secondField = askFieldNumber(session, kAskSecondField);
      field.process = askProcess();
      field.places = askPlaces();
      break;
    case AddedFieldType::Factored:
      field.firstField = askFieldNumber(session, kAskCalculationField);
      field.factor = askFactor();
      field.process = askProcess();
      field.places = askPlaces();
      break;
    case AddedFieldType::Running:
      field.firstField = askFieldNumber(session, kAskRunningField);
      field.places = askPlaces();
      break;
    case AddedFieldType::Joined:
      askJoin(session, field);
      break;
    case AddedFieldType::Keyed:
      // The kind has to be known before the value is typed, because it decides whether commas are
      // refused.
      field.numeric = askKey(kAskKind, "CN") == 'N';
      field.keyedValue = askKeyedValue(session, field.numeric);
      break;
    case AddedFieldType::LastName:
      field.firstField = askFieldNumber(session, kAskFullName);
      break;
  }
}

}  // namespace

void addFields(ReportSession& session) {
  Console& c = console();
  if (session.fieldCount >= kMaxFields) {
    c.clearScreen();
    c.screen().text(kFortyFields);
    c.screen().newLine();
    c.delayMs(kMessagePauseMs);
    backToKorvinex();
  }
  for (;;) {
    showTypeMenu();
    // Made anew on each pass, so that choices from an abandoned round, such as fields already put
    // in totalled, do not reach the next one.
    AddedField field;
    try {
      field.type = static_cast<AddedFieldType>(askKey(kAskType, kTypes));
    } catch (const BackToMenu&) {
      backToKorvinex();
    }
    try {
      session.displayPrinterAsked = false;
      // Blank fields are not derived from existing ones, so their questions need no record
      // display.
      if (field.type != AddedFieldType::Blank) showRecordDisplay(session);
      askQuestions(session, field);
    } catch (const BackToMenu&) {
      continue;
    }
    // The result is not needed: when the copy stops at a record it has already shown the screen
    // and deleted its output, and the way back is the same. A RuntimeError is not caught here and
    // passes on to the caller.
    copyWithAddedField(session.job, field);
    backToKorvinex();
  }
}

}  // namespace korvinex::korvine6
