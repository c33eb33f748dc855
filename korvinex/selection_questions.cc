/*
 * Asks which records the job is to select and stores the answers in session.job. The kind of test
 * comes first, then for a field test the field and its basis, then inclusion or exclusion, the
 * comparator, and whatever values that comparator needs. The steps share one Dialogue, and their
 * order matters: the wording, the comparators offered and the way a value is stored depend on
 * earlier answers. A separate entry point asks for the file of rejected records.
 */
#include "korvinex/selection_questions.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/answers.h"
#include "common/charset.h"
#include "common/console.h"
#include "common/errors.h"
#include "common/file_names.h"
#include "common/number_text.h"
#include "common/record.h"
#include "common/text_order.h"
#include "korvinex/field_count.h"
#include "korvinex/value_list.h"

namespace korvinex::main_program {

namespace {

constexpr std::string_view kKindNewFile =
    "Field test  Interactive   Record position (F/I/R) ------===>";
constexpr std::string_view kKindPrinted =
    "(F)ield test    (R)ecord position (F/R) ----------------===>";
constexpr std::string_view kCompareField =
    "Enter field (number) to use for comparisons -----------===>";
constexpr std::string_view kCompareBasis =
    "Compare on Numeric or Character basis (N/C) ----------===>";

constexpr std::string_view kIncludeOrExclude =
    "Will the test be to (I)nclude in or (E)xclude from ";
constexpr std::string_view kPrintedOutputArrow = "printed output ==>";
constexpr std::string_view kArrow = " ==>";
constexpr std::string_view kPrintedOutput = "PRINTED OUTPUT";
constexpr std::string_view kElectedInclusion =
    "YOU HAVE ELECTED TO TEST FOR INCLUSION OF RECORDS INTO ";
constexpr std::string_view kElectedExclusion =
    "YOU HAVE ELECTED TO TEST FOR EXCLUSION OF RECORDS FROM ";
constexpr std::string_view kAvailable = "      THESE ARE THE AVAILABLE COMPARATORS";
constexpr std::string_view kSelectComparator = "      Select a test COMPARATOR----===>";

// typed is matched against the upper-cased keys, while code is what the job stores and askTest
// branches on. They differ for CL and CA, so code must not be compared with what the user typed.
struct Comparator {
  std::string_view typed;  // the two keys
  std::string_view code;   // item 14
  std::string_view line;   // the line of the list
};
constexpr Comparator kFieldComparators[] = {
    {"EQ", "EQ", "      EQ - EQUAL TO"},
    {"GT", "GT", "      GT - GREATER THAN"},
    {"GE", "GE", "      GE - GREATER THAN OR EQUAL TO"},
    {"LT", "LT", "      LT - LESS THAN"},
    {"LE", "LE", "      LE - LESS THAN OR EQUAL TO"},
    {"BT", "BT", "      BT - BETWEEN VALUES (INCLUSIVE OF LOWER AND UPPER LIMIT)"},
    {"LS", "LS", "      LS - LIST OF FIELD VALUES"},
    // Only on the character basis:
    {"CL", "CTALL", "      CL - CONTAINS ALL OF THE ENTERED CHARACTER STRINGS"},
    {"CA", "CTANY", "      CA - CONTAINS ANY OF THE ENTERED CHARACTER STRINGS"},
};
// The numeric basis offers the first seven rows, EQ to LS. A comparator for both bases must be
// inserted before CL and this number raised, or LS drops off the numeric list.
constexpr int kNumericComparators = 7;
// LS has the same code here as in the field list; askList tells the two apart by selectionKind.
constexpr Comparator kRecordComparators[] = {
    {"LS", "LS", "      LS - LIST OF RECORD NUMBERS"},
    {"RR", "RR", "      RR - RANGE OF RECORD NUMBERS (Starting and Ending numbers)"},
};

constexpr std::string_view kFor = "For ";
constexpr std::string_view kInclusion = "INCLUSION";
constexpr std::string_view kExclusion = "EXCLUSION";
constexpr std::string_view kMustTest = " the field must test ";
struct OneValueText {
  std::string_view code;
  std::string_view text;
};
// Holds the codes that askTest leaves to askOneValue. A new one-value comparator needs a row here
// too, or its question ends after "must test" with no condition.
constexpr OneValueText kOneValueTexts[] = {
    {"EQ", "EQUAL TO?:"},  {"GT", "GREATER THAN?:"},          {"GE", "GREATER THAN or EQUAL TO?:"},
    {"LT", "LESS THAN?:"}, {"LE", "LESS THAN or EQUAL TO?:"},
};
constexpr std::string_view kLowerLimit = " the field must test EQUAL TO or GREATER THAN?:";
constexpr std::string_view kUpperLimit = " the field must test EQUAL TO or LESS THAN?:";

// The 5 is plain text, whereas the loop in askPatterns runs to kContainsPatterns; a change to one
// needs a change to the other.
constexpr std::string_view kPatternsHeading = "YOU CAN ENTER UP TO 5 STRING PATTERNS ONE AT A TIME";
constexpr std::string_view kRequireAll =
    "THE SEARCH WILL REQUIRE ALL OF THE ONES ENTERED TO BE IN THE FIELD";
constexpr std::string_view kRequireAny =
    "THE SEARCH WILL REQUIRE ANY OF THE ONES ENTERED TO BE IN THE FIELD";
constexpr std::string_view kToBeIncluded = "FOR THE RECORD TO BE INCLUDED IN ";
constexpr std::string_view kToBeExcluded = "FOR THE RECORD TO BE EXCLUDED FROM ";
constexpr std::string_view kAtLeastOne =
    "YOU MUST ENTER AT LEAST 1.  AFTER THE FIRST, TOUCH <RETURN> IF NO MORE";
constexpr std::string_view kEnterPattern = "ENTER PATTERN ";
constexpr std::string_view kPatternColon = ": ";
constexpr std::string_view kInvalidChoice = "INVALID CHOICE";

constexpr std::string_view kHighestRecord = "HIGHEST RECORD NUMBER IS ";
constexpr std::string_view kPleaseEnter = " - PLEASE ENTER ....";
constexpr std::string_view kStarting = "   STARTING record position ----------------------===>";
constexpr std::string_view kEnding = "   ENDING record position ------------------------===>";
constexpr std::string_view kEndBeforeStart = "END POSITION LESS THAN START POSITION";

constexpr std::string_view kRejectedFile = "FILE for rejected records (RETURN=NONE) ---===>";

constexpr uint8_t kReverse = 0x70;
// The rejected-records file's place among the names the error screen lists.
constexpr int kRejectedSlot = 3;

// What the one dialogue needs to know of the job.
struct Dialogue {
  // A reference, so each answer lands in the session's job at once. Answers given before an ESC or
  // an empty line abandons the dialogue stay there.
  JobParameters& job;
  bool printed;  // option 4: the test is on the printed output
  bool include = true;
  // Stays true for a record position test, which is never asked for a basis.
  bool characterBasis = true;

  std::string target() const { return printed ? std::string(kPrintedOutput) : job.outputFile; }
  std::string_view word() const { return include ? kInclusion : kExclusion; }
  // Record numbers above the count are refused where the job has a count.
  int32_t recordLimit() const { return printed ? 0 : job.recordCount; }
};

std::string selectionKind(const Dialogue& d) {
  Console& c = console();
  if (d.printed) {
    c.promptBarEsc();
    printInBar(kKindPrinted);
    return std::string(1, readKeyAnswer("FR"));
  }
  c.promptBar();
  printInBar(kKindNewFile);
  return std::string(1, readKeyAnswer("FIR"));
}

// An empty answer abandons the job, and a number outside 1 to fieldCount beeps and asks again.
// With 12 fields, 0 and 13 are refused. With a fieldCount of 0 no number is accepted, so the empty
// answer is the way out.
int32_t askCompareField(const Dialogue& d) {
  for (;;) {
    const std::string answer = askLine(kCompareField);
    if (answer.empty()) throw BackToMenu{};
    const int32_t field = wholeNumber(answer);
    if (field >= 1 && field <= d.job.fieldCount) return field;
    console().beep();
  }
}

void askIncludeOrExclude(Dialogue& d) {
  Console& c = console();
  c.clearScreen();
  c.screen().newLine();
  c.promptBarEsc();
  printInBar(kIncludeOrExclude);
  printInBar(d.printed ? std::string(kPrintedOutputArrow) : d.job.outputFile + std::string(kArrow));
  // The answer is kept twice: the flag chooses the wording of the later questions, the letter is
  // the job's own record of it.
  d.include = readKeyAnswer("IE") == 'I';
  d.job.includeExclude = d.include ? "I" : "E";
}

// Reads selectionKind from the job, so that must be stored before the comparators are asked for.
// The span points into the constant tables and stays valid after the return.
std::span<const Comparator> comparatorsFor(const Dialogue& d) {
  if (d.job.selectionKind == "R") return kRecordComparators;
  const std::span<const Comparator> all = kFieldComparators;
  return d.characterBasis ? all : all.first(kNumericComparators);
}

// The list of comparators and the two-key choice; returns the code of item 14.
std::string_view askComparator(const Dialogue& d) {
  Console& c = console();
  PrintStatements& out = c.screen();
  c.clearScreen();
  out.newLine();
  out.text(d.include ? kElectedInclusion : kElectedExclusion);
  out.text(d.target());
  out.newLine();
  out.newLine();
  out.text(kAvailable);
  out.newLine();
  out.newLine();
  const std::span<const Comparator> comparators = comparatorsFor(d);
  for (const Comparator& comparator : comparators) {
    out.text(comparator.line);
    out.newLine();
  }
  if (d.job.selectionKind == "R") out.newLine();
  for (;;) {
    c.promptBar();
    printInBar(kSelectComparator);
    c.rememberCursor();
    // Two keys as readKeys reads them, but an extended key (Delete comes as
    // the scan code of "S") makes the code invalid.
    c.flushKeyboard();
    std::string typed;
    bool extended = false;
    for (int i = 0; i < 2; ++i) {
      appendKeyBytes(typed, c.readKey());  // a character beyond ASCII is no letter of a code
      // The flag must gather over both keys, since lastKeyExtended is asked after each one;
      // testing it once after the loop would miss an extended first key.
      extended = extended || c.lastKeyExtended();
    }
    typed = toUpper(typed);
    for (const Comparator& comparator : comparators) {
      // Typing cl on the character basis becomes CL and returns CTALL. On the numeric basis CL is
      // not in the span, so the same keys beep and the question comes again.
      if (!extended && typed == comparator.typed) return comparator.code;
    }
    c.beep();
  }
}

// Reads an answer line where the cursor stands and ends the line.
std::string readValueLine() {
  Console& c = console();
  std::string value = c.readLineInput();
  c.screen().newLine();
  return value;
}

// A text that goes into the hand-off as a quoted item: the question (written
// by ask) again until the answer holds no double quote.
std::string readQuotableValue(const std::function<void()>& ask) {
  PrintStatements& out = console().screen();
  for (;;) {
    ask();
    std::string value = readValueLine();
    if (fitsQuotedItem(value)) return value;
    out.text(kQuoteInValue);
    out.newLine();
  }
}

void askOneValue(Dialogue& d, std::string_view code) {
  PrintStatements& out = console().screen();
  std::string_view text;
  for (const OneValueText& t : kOneValueTexts) {
    if (t.code == code) text = t.text;
  }
  const auto ask = [&] {
    out.text(kFor);
    out.text(d.word());
    out.text(kMustTest);
    out.text(text);
  };
  // On the numeric basis only the number and the length travel.
  const std::string value = d.characterBasis ? readQuotableValue(ask) : (ask(), readValueLine());
  // The length is that of the text as typed, on both bases: 12.50 gives 5, whatever number is made
  // of it.
  d.job.compareValueLength = static_cast<int32_t>(value.size());
  // One of compareValue and compareNumber is set and the other keeps what it held, so a reader
  // must look at compareBasis first.
  if (d.characterBasis) {
    d.job.compareValue = value;
  } else {
    d.job.compareNumber = valueOfText(value);
  }
}

// Both limits are kept as text even on the numeric basis, unlike the single value of askOneValue,
// so both have to pass the check for double quotes.
void askBetween(Dialogue& d) {
  PrintStatements& out = console().screen();
  d.job.lowerLimit = readQuotableValue([&] {
    out.text(kFor);
    out.text(d.word());
    out.text(kLowerLimit);
  });
  d.job.upperLimit = readQuotableValue([&] {
    out.text(kFor);
    out.text(d.word());
    out.text(kUpperLimit);
  });
  d.job.lowerLimitLength = static_cast<int32_t>(d.job.lowerLimit.size());
  d.job.upperLimitLength = static_cast<int32_t>(d.job.upperLimit.size());
}

void askPatterns(Dialogue& d, bool all) {
  Console& c = console();
  PrintStatements& out = c.screen();
  for (;;) {
    out.text(kPatternsHeading);
    out.newLine();
    out.text(all ? kRequireAll : kRequireAny);
    out.newLine();
    out.text(d.include ? kToBeIncluded : kToBeExcluded);
    out.text(d.target());
    out.newLine();
    out.newLine();
    out.text(kAtLeastOne);
    out.newLine();
    out.newLine();
    // Starts at 0 in each round, so it counts the patterns of this round alone.
    int count = 0;
    for (int i = 1; i <= kContainsPatterns; ++i) {
      const std::string pattern = readQuotableValue([&] {
        out.text(kEnterPattern);
        out.number(i, AfterNumber::MoreItems);
        out.text(kPatternColon);
      });
      if (pattern.empty()) break;
      // Patterns are stored in upper case from index 0: abc as the first answer becomes ABC in
      // patterns[0]. Entries beyond patternCount are not cleared here, so readers must stop at
      // that count.
      d.job.patterns[i - 1] = toUpper(pattern);
      count = i;
    }
    // An empty first answer leaves count at 0; after the message and the pause the whole
    // explanation is shown again. An empty later answer just ends the entry.
    if (count > 0) {
      d.job.patternCount = count;
      return;
    }
    c.printBlink(kInvalidChoice);
    c.delayMs(kMessagePauseMs);
    c.clearScreen();
  }
}

void askList(Dialogue& d) {
  const bool records = d.job.selectionKind == "R";
  d.job.listKind = records ? "R" : "F";
  ValueListQuestion question;
  question.kind = records ? ListKind::RecordNumbers : ListKind::FieldValues;
  question.include = d.include;
  question.recordLimit = d.recordLimit();
  const std::vector<std::string> values = enterValueList(question);
  // The values do not go into the job, which keeps just listKind. They are handed over with the
  // work drive once the whole list is entered.
  writeComparisonValues(d.job.workDrive, values);
}

// One record position of the range, refused until it lies in 1..limit.
int32_t askPosition(const Dialogue& d, std::string_view prompt) {
  Console& c = console();
  keepBottomRowFree();
  c.printAttr(prompt, kReverse);
  // Remembered after the prompt, so a refusal wipes the answer and leaves the prompt standing.
  c.rememberCursor();
  for (;;) {
    const int32_t position = wholeNumber(readBarAnswer());
    const int32_t limit = d.recordLimit();
    // A limit of 0 means no upper bound, as for printed output. With a limit of 200, position 200
    // is taken while 0 and 201 are refused.
    if (position >= 1 && (limit == 0 || position <= limit)) return position;
    refuseBlinkingWithPause(kInvalidChoice);
    c.clearFromRemembered();
  }
}

void askRange(Dialogue& d) {
  Console& c = console();
  PrintStatements& out = c.screen();
  c.clearScreen();
  if (!d.printed) {
    out.text(kHighestRecord);
    out.number(d.job.recordCount, AfterNumber::LastItem);
    out.newLine();
  }
  out.text("FOR ");
  out.text(d.word());
  out.text(kPleaseEnter);
  out.newLine();
  // Both positions are asked again when the end lies before the start, and the job is written once
  // the pair fits. Equal positions are accepted: 5 and 5 select one record.
  for (;;) {
    const int32_t start = askPosition(d, kStarting);
    const int32_t end = askPosition(d, kEnding);
    if (end >= start) {
      d.job.rangeStart = start;
      d.job.rangeEnd = end;
      return;
    }
    keepBottomRowFree();
    out.text(kEndBeforeStart);
    out.newLine();
  }
}

void askTest(Dialogue& d) {
  askIncludeOrExclude(d);
  // Must follow askIncludeOrExclude, because the heading above the list already says inclusion or
  // exclusion.
  const std::string_view code = askComparator(d);
  d.job.comparator = std::string(code);
  console().clearScreen();
  if (code == "BT") {
    askBetween(d);
  } else if (code == "CTALL" || code == "CTANY") {
    askPatterns(d, code == "CTALL");
  } else if (code == "LS") {
    askList(d);
  } else if (code == "RR") {
    askRange(d);
  } else {
    // Reached with EQ, GT, GE, LT or LE. A new comparator that needs other input must get its own
    // branch above.
    askOneValue(d, code);
  }
}

}  // namespace

void askSelection(Session& session) {
  Dialogue d{session.job, session.job.option == "4"};
  JobParameters& job = session.job;
  job.selectionKind = selectionKind(d);
  if (job.selectionKind == "F") {
    job.compareField = askCompareField(d);
    // Option 2 takes the compared field as its sort field as well.
    if (job.option == "2") job.sortField = job.compareField;
    job.compareBasis = std::string(1, askKey(kCompareBasis, "NC"));
    // Has to be set before askTest, which picks the comparators and the way a value is stored by
    // it.
    d.characterBasis = job.compareBasis == "C";
  }
  // The interactive kind has no fixed test, so the include, comparator and value items of the job
  // are left as they were.
  if (job.selectionKind != "I") askTest(d);
}

void askRejectedFile(Session& session) {
  refreshErrorScreenNames(session);
  FileNameQuestion question;
  question.prompt = kRejectedFile;
  question.empty = EmptyAnswer::None;
  // The refusal captures the session by reference and namesUsed points into it; this holds because
  // the question lives no longer than this call.
  question.refusal = [&session](const std::string& name) {
    return std::string(rejectNameRefusal(session.job, name));
  };
  question.dosEscape = false;
  question.pauseAfterNo = true;
  question.namesUsed = &session.namesUsed;
  question.nameSlot = kRejectedSlot;
  session.job.rejectFile = askOutputFileName(question);
  // Called a second time because rejectFile has just changed.
  refreshErrorScreenNames(session);
}

}  // namespace korvinex::main_program
