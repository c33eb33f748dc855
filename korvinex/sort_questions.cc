#include "korvinex/sort_questions.h"

#include <algorithm>
#include <string_view>

#include "common/answers.h"
#include "common/console.h"
#include "common/errors.h"
#include "common/format.h"
#include "common/job_parameters.h"
#include "common/text_order.h"

namespace korvinex::main_program {

namespace {

constexpr std::string_view kHintLine1 =
    "'L' after field # sorts LAST NAME part of FULLNAME, 'Z' sorts ZIP from";
constexpr std::string_view kHintLine2 =
    "'City,State Zip'. 'D' sorts DATE in MM/DD/YY format. 'E' for DD/MM/YY.";
constexpr std::string_view kMajorField = "Field # to base the sort on ---------------===>";
constexpr std::string_view kBasis = "Sort on Numeric or Character basis (N/C) --===>";
constexpr std::string_view kCharacters = "# of characters from field for sort -------===>";
constexpr std::string_view kOrder = "Ascending or Descending order? (A/D) ------===>";
constexpr std::string_view kLesserCount =
    "SORT ON 1 OR 2 LESSER FIELDS? (RETURN=SORT 1 FIELD ONLY)===>";
constexpr std::string_view kMajorCharacters =
    "# OF CHARACTERS TO TAKE FROM MAJOR SORT FIELD (1-10) ---===>";
constexpr std::string_view kLesserField =
    "SELECT NEXT LESSER FIELD TO SORT ON --------------------===>";
constexpr std::string_view kLesserCharacters =
    "# OF CHARACTERS TO TAKE FROM THIS FIELD (1-10) ---------===>";
constexpr std::string_view kAlreadySelected = "FIELD ALREADY SELECTED";
constexpr const char* kMajorMark = "..MAJ SORT";
constexpr const char* kSecondMark = "..2ND SORT";
constexpr const char* kThirdMark = "..3RD SORT";

// Keys built from a multi-field sort take at most this many characters of a field.
constexpr int32_t kMaxLesserCharacters = 10;
// A single-field character key takes at most this many.
constexpr int32_t kMaxKeyCharacters = 30;
// A date key is always six characters (YYMMDD).
constexpr int32_t kDateCharacters = 6;

bool isDate(std::string_view qualifier) { return qualifier == "D" || qualifier == "E"; }
bool isSpecial(std::string_view qualifier) {
  return qualifier == "L" || qualifier == "Z" || isDate(qualifier);
}

void writeHints() {
  Console& c = console();
  c.moveCursor(21, 0);
  c.printNormal(kHintLine1);
  c.moveCursor(22, 0);
  c.printNormal(kHintLine2);
}

// A field number answer: the number it starts with, and its qualifier (the
// last character of the upper-cased answer).
struct FieldAnswer {
  int32_t field = 0;
  std::string qualifier;
};

FieldAnswer fieldAnswer(const std::string& answer) {
  const std::string upper = toUpper(answer);
  FieldAnswer a;
  a.field = wholeNumber(upper);
  if (!upper.empty()) a.qualifier = upper.substr(upper.size() - 1);
  return a;
}

// Asks the question again after a refused answer: the bell, then the bar
// drawn anew, so no character of the refused answer stays in the new one.
std::string askAgain(std::string_view prompt) {
  console().beep();
  return askLine(prompt);
}

// A number question of the lesser-field dialogue: refused (bell, read again)
// until the answer lies in 1..highest; an empty answer is refused too.
int32_t askNumberIn(std::string_view prompt, int32_t highest) {
  std::string answer = askLine(prompt);
  for (;;) {
    const int32_t n = wholeNumber(answer);
    if (n >= 1 && n <= highest) return n;
    answer = askAgain(prompt);
  }
}

void showMarkedFields(Session& session) {
  Console& c = console();
  c.clearScreen();
  printFieldList(c.screen(), session.fieldTable);
}

void markField(Session& session, int32_t field, const char* mark) {
  FieldTable& table = session.fieldTable;
  if (table.size() < static_cast<size_t>(field)) table.resize(field);
  table[field - 1] = markedEntry(table[field - 1], mark);
}

// The lesser-field questions of a character sort. Returns false when the
// user wants the major field only.
bool askLesserFields(Session& session) {
  JobParameters& job = session.job;
  markField(session, job.sortField, kMajorMark);
  showMarkedFields(session);
  std::string answer = askLine(kLesserCount);
  // Each lesser field must differ from the fields chosen before it, and an
  // empty answer to its question is refused: asking for more than the file
  // has besides the major field would leave no way out of the job.
  const int32_t most = std::min(2, job.fieldCount - 1);
  int32_t lesser = 0;
  for (;;) {
    if (answer.empty()) return false;
    lesser = wholeNumber(answer);
    if (lesser >= 1 && lesser <= most) break;
    answer = askAgain(kLesserCount);
  }

  MultiFieldSort sort;
  sort.lesserFields = lesser;
  sort.majorCharacters = isDate(job.sortQualifier)
                             ? kDateCharacters
                             : askNumberIn(kMajorCharacters, kMaxLesserCharacters);

  for (int k = 0; k < lesser; ++k) {
    const bool second = k == 0;
    showMarkedFields(session);
    writeHints();
    FieldAnswer chosen;
    for (;;) {
      const std::string fieldText = askLine(kLesserField);
      chosen = fieldAnswer(fieldText);
      if (chosen.field < 1 || chosen.field > job.fieldCount) {
        console().beep();
        continue;
      }
      if (chosen.field == job.sortField || (!second && chosen.field == sort.secondField)) {
        refuseBlinkingWithPause(kAlreadySelected);
        continue;
      }
      break;
    }
    markField(session, chosen.field, second ? kSecondMark : kThirdMark);
    const int32_t characters = isDate(chosen.qualifier)
                                   ? kDateCharacters
                                   : askNumberIn(kLesserCharacters, kMaxLesserCharacters);
    if (second) {
      sort.secondField = chosen.field;
      sort.secondCharacters = characters;
      sort.secondQualifier = chosen.qualifier;
    } else {
      sort.thirdField = chosen.field;
      sort.thirdCharacters = characters;
      sort.thirdQualifier = chosen.qualifier;
    }
  }
  writeMultiFieldSort(job.workDrive, sort);
  return true;
}

}  // namespace

std::string markedEntry(const std::string& entry, const char* mark) {
  return fittedText(entry, 18) + mark;
}

void askSortKeys(Session& session) {
  JobParameters& job = session.job;
  job.sortField = 0;
  job.sortQualifier.clear();
  job.sortBasis.clear();
  job.sortCharacters = 0;
  job.sortOrder.clear();

  writeHints();
  std::string answer = askLine(kMajorField);
  FieldAnswer major;
  for (;;) {
    if (answer.empty()) throw BackToMenu{};
    major = fieldAnswer(answer);
    if (major.field >= 1 && major.field <= job.fieldCount) break;
    answer = askAgain(kMajorField);
  }
  job.sortField = major.field;
  job.sortQualifier = major.qualifier;

  job.sortBasis = isSpecial(major.qualifier) ? "C" : std::string(1, askKey(kBasis, "NC"));
  if (isDate(major.qualifier)) job.sortCharacters = kDateCharacters;

  bool lesser = false;
  if (job.sortBasis == "C") lesser = askLesserFields(session);

  if (!lesser && !isDate(major.qualifier) && job.sortBasis != "N") {
    answer = askLine(kCharacters);
    for (;;) {
      if (answer.empty()) throw BackToMenu{};
      const int32_t characters = wholeNumber(answer);
      if (characters > 0) {
        job.sortCharacters = std::min(characters, kMaxKeyCharacters);
        break;
      }
      answer = askAgain(kCharacters);
    }
  }
  job.sortOrder = std::string(1, askKey(kOrder, "AD"));
}

}  // namespace korvinex::main_program
