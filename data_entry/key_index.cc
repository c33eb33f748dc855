#include "data_entry/key_index.h"

#include <algorithm>
#include <array>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "common/answers.h"
#include "common/comparator.h"
#include "common/console.h"
#include "common/errors.h"
#include "common/field_list.h"
#include "common/field_parts.h"
#include "common/free_memory.h"
#include "common/number_text.h"
#include "common/record_file.h"
#include "common/text_order.h"
#include "data_entry/questions.h"
#include "data_entry/update.h"

namespace korvinex::korvine4 {

namespace {

// The index question.
constexpr std::string_view kAskNewIndex =
    "DO YOU WISH TO CREATE A NEW INDEX ON A FIELD? (Y/N) ----===>";
constexpr std::string_view kLastNameHint =
    "Add 'L' to field # to index on last name of fullname field..";
constexpr std::string_view kZipHint =
    "Add 'Z' to field # to index on zip code of city, state zip..";
constexpr std::string_view kAskIndexField =
    "WHICH FIELD DO YOU WISH TO INDEX ON? -------------------===>";
constexpr std::string_view kAskIndexType =
    "IS THE FIELD CHARACTER OR NUMERIC TYPE? (C/N) ----------===>";

// The build.
constexpr std::string_view kAskIndexLength =
    "NUMBER OF CHARACTERS OF FIELD FOR INDEX ENTRIES (1-60) -===>";
constexpr std::string_view kBeingCreated = "INDEX ARRAY BEING CREATED FOR FIELD #";
constexpr std::string_view kPleaseWait = " ..PLEASE WAIT";
constexpr std::string_view kIndexedSoFar = "NUMBER INDEXED SO FAR = ";
constexpr std::string_view kIndexedTotal = "NUMBER INDEXED TOTAL  = ";
constexpr std::string_view kNotEnoughRam =
    "NOT ENOUGH RAM FOR INDEX ... PLEASE WAIT FOR RAM CONSOLIDATION";
constexpr std::string_view kFewerCharacters = " AND TRY FEWER NUMBER OF CHARACTERS FOR INDEX";
constexpr std::string_view kClearing = "CLEARING INDEX ARRAY";
constexpr std::string_view kNulling = "NULLING ";

// The comparator menu.
constexpr std::string_view kComparatorsTitle = "      COMPARATORS for SEARCH";
constexpr std::array<std::string_view, 6> kComparatorLines = {
    "      EQ - EQUAL TO",
    "      GT - GREATER THAN",
    "      GE - GREATER THAN OR EQUAL TO",
    "      LT - LESS THAN",
    "      LE - LESS THAN OR EQUAL TO",
    "      BT - BETWEEN VALUES (INCLUSIVE OF LOWER AND UPPER LIMIT)",
};
constexpr std::array<std::string_view, 2> kContainsLines = {
    "      CL - CONTAINS ALL OF THE ENTERED STRINGS",
    "      CA - CONTAINS ANY OF THE ENTERED STRINGS",
};
constexpr std::string_view kAskComparator = "      Select a test COMPARATOR----===>";

// The values.
constexpr std::string_view kFor = "For ";
constexpr std::string_view kLocating = "LOCATING";
constexpr std::string_view kIndexMustTest = " the INDEX must test ";
constexpr std::string_view kFieldAtLeast = " the field must test EQUAL TO or GREATER THAN?:";
constexpr std::string_view kFieldAtMost = " the field must test EQUAL TO or LESS THAN?:";
constexpr std::string_view kSearchTypeAll = "STRING SEARCH TYPE = ALL";
constexpr std::string_view kSearchTypeAny = "STRING SEARCH TYPE = ANY";
constexpr std::string_view kFirstPattern =
    "ENTER STRING PATTERN #1 NOT LONGER THAN INDEX LENGTH (DASHES)";
constexpr std::string_view kNextPattern = "ENTER PATTERN #";
constexpr std::string_view kNextPatternEnd = " OR <RETURN> IF NONE";
constexpr std::string_view kLastPattern = "ENTER THE  LAST PATTERN OR  <RETURN> IF NONE";
constexpr std::string_view kInvalidChoice = "INVALID CHOICE";
constexpr std::string_view kPatternTooLong = "STRING PATTERN LONGER THAN KEY";

// The search and its header.
constexpr std::string_view kKeyNotFound = "END OF FILE - KEY NOT FOUND";
constexpr std::string_view kHeaderComparator = " COMPARATOR=>";
constexpr std::string_view kHeaderField = "  INDEX FIELD=> ";
constexpr std::string_view kHeaderType = "  TYPE=>";
constexpr std::string_view kNone = "NONE";

constexpr int kPatternCount = 5;
constexpr int kProgressEvery = 100;
constexpr int kHintRow = 21;
constexpr int kBuildTextRow = 10, kBuildTextColumn = 5, kProgressRow = 15;
constexpr int kBoxTop = 8, kBoxHeight = 5, kBoxWidth = 79, kBoxAttribute = 2;
constexpr int kBuildBufferUnits = 128;  // the most a channel takes
// Memory has run short when the free memory is above 0 and below this.
constexpr int64_t kShortMemory = 5000;
// What an entry costs besides its characters (its end in the table).
constexpr int64_t kEntryOverhead = sizeof(size_t);

FreeMemoryFunction freeMemoryFunction = nullptr;

// A test can set its own measure; while none is set, the largest free block counts as the free
// memory.
int64_t freeMemory() { return freeMemoryFunction ? freeMemoryFunction() : largestFreeBlock(); }

// Character keys lie end to end in one text, and ends holds the offset just past each. SMITH and
// LEE give SMITHLEE with ends 5 and 8, so entry 2 starts at 5 and is 3 long. E runs from 1 to the
// number of ends, and the view holds only until the text changes.
std::string_view entryOf(const KeyIndex& index, int32_t e) {
  const size_t from = e > 1 ? index.ends[static_cast<size_t>(e - 2)] : 0;
  return std::string_view(index.text).substr(from, index.ends[static_cast<size_t>(e - 1)] - from);
}

// The key of one record's field, stored as entry filled + 1. The characters
// of a plain character key are stored as they stand: upperCaseEntries makes
// them capitals, many entries at once.
void addEntry(KeyIndex& index, std::string_view field) {
  ++index.filled;
  if (index.type == 'N') {
    index.values.push_back(valueOfText(field));
    return;
  }
  const size_t length = static_cast<size_t>(index.length);
  if (index.qualifier == 0) {
    const size_t size = std::min(field.size(), length);
    index.text.append(field.data(), size);
  } else {
    const std::string upper = toUpper(field);
    const std::string part = index.qualifier == 'L' ? lastNamePart(upper) : zipPart(upper);
    index.text.append(std::string_view(part).substr(0, length));
  }
  index.ends.push_back(index.text.size());
}

// Upper-cases the entries' characters from offset from on (those of the
// last and ZIP parts are capitals already); returns the new end.
size_t upperCaseEntries(KeyIndex& index, size_t from) {
  toUpperInPlace(index.text.data() + from, index.text.size() - from);
  return index.text.size();
}

// Whether the free memory is above 0 and below 5000 bytes after an entry:
// memory has run short. Measuring costs system calls, so the free memory is
// measured again only once the entries since the last measure could have
// taken half of what lay above the threshold then (at every entry as
// memory grows short, and with the monitor on, which shows it).
class MemoryWatch {
 public:
  // GROWN: the bytes the entries have taken so far.
  bool isShort(int64_t grown, bool monitor) {
    // With 105000 bytes free at the last measure, 100000 lay above the threshold, so the next
    // measure waits until the entries have grown by 50000 bytes. Once the last measure is at or
    // below the threshold, the right side is no longer positive and every call measures.
    if (!monitor && measured_ && (grown - grownAtMeasure_) * 2 < free_ - kShortMemory) return false;
    measured_ = true;
    grownAtMeasure_ = grown;
    free_ = freeMemory();
    return free_ > 0 && free_ < kShortMemory;
  }
  int64_t lastMeasure() const { return free_; }

 private:
  bool measured_ = false;
  int64_t grownAtMeasure_ = 0;
  int64_t free_ = 0;
};

// The bytes the entries of INDEX take.
int64_t indexBytes(const KeyIndex& index) {
  if (index.type == 'N') return static_cast<int64_t>(index.values.size() * sizeof(double));
  // Counts the characters and ends in use, not the room reserved for them beforehand.
  return static_cast<int64_t>(index.text.size()) +
         static_cast<int64_t>(index.ends.size()) * kEntryOverhead;
}

// The bytes the entries of RECORDS records take at most.
int64_t roomOf(const KeyIndex& index, int32_t records) {
  const int64_t entry =
      index.type == 'N' ? static_cast<int64_t>(sizeof(double)) : index.length + kEntryOverhead;
  return records * entry;
}

// Whether taking ROOM more bytes leaves memory short. A measure at its cap
// means at least that much: never short.
bool tooLittleFor(int64_t room) {
  const int64_t free = freeMemory();
  return free > 0 && free < kFreeMemoryCap && free - room < kShortMemory;
}

// The build ran short: the messages, every entry emptied, the prompts shown,
// the data file fixed-length again.
void giveUpIndex(const EntryJob& job, KeyIndex& index) {
  Console& c = console();
  PrintStatements& out = screen();
  out.newLine();
  screen().textLine(kNotEnoughRam);
  screen().textLine(kFewerCharacters);
  c.delayMs(kMessagePauseMs);
  index.field = 0;
  index.type = 'C';
  index.qualifier = 0;
  screen().textLine(kClearing);
  if (job.memoryMonitor) {
    for (int32_t e = 1; e <= index.filled; ++e) {
      out.text(kNulling);
      out.number(static_cast<double>(freeMemory()), AfterNumber::LastItem);
      out.newLine();
    }
  }
  index = KeyIndex{};
  c.clearScreen();
  printFieldList(out, job.prompts);
  closeFile(kDataChannel);
  openFixedLength(job);
}

// Reads the records line by line into the index: entry e is record e, for
// at most the job's number of records. False when memory ran short.
bool buildIndex(const EntryJob& job, KeyIndex& index) {
  Console& c = console();
  PrintStatements& out = screen();
  if (index.type == 'C') index.length = askNumberInRange(kAskIndexLength, 1, kMaxIndexLength);
  // The records are read one after another where seekRecord finds them,
  // through a large buffer: entry e is record e, also past a record that
  // holds a stray line end, which reading by lines would shift.
  closeFile(kDataChannel);
  openFile(kDataChannel, job.dataFile, job.recordLength + 2, kBuildBufferUnits);
  setEndHandler(kDataChannel);
  const int32_t records = std::max(job.recordCount, 0);
  c.clearScreen();
  c.moveCursor(kBuildTextRow, kBuildTextColumn);
  out.text(kBeingCreated);
  out.number(index.field, AfterNumber::MoreItems);
  out.text(kPleaseWait);
  c.drawBox(kBoxTop, 0, kBoxHeight, kBoxWidth, kBoxAttribute);
  // The room of every entry is taken at once: memory that cannot give it
  // is short before the first entry.
  if (tooLittleFor(roomOf(index, records))) {
    giveUpIndex(job, index);
    return false;
  }
  // The entries fill their storage front to back in one go: in large pages
  // that is a page fault per 2 MiB, not one per 4 KiB.
  if (index.type == 'N') {
    index.values.reserve(static_cast<size_t>(records));
    adviseLargePages(index.values.data(), index.values.capacity() * sizeof(double));
  } else {
    index.ends.reserve(static_cast<size_t>(records));
    index.text.reserve(static_cast<size_t>(records) * static_cast<size_t>(index.length));
    adviseLargePages(index.ends.data(), index.ends.capacity() * sizeof(size_t));
    adviseLargePages(index.text.data(), index.text.capacity());
  }
  std::string_view record;
  const size_t fieldCount = static_cast<size_t>(job.fieldCount);
  const size_t fieldIndex = static_cast<size_t>(index.field - 1);
  MemoryWatch memory;
  size_t upperFrom = 0;  // the entries' characters before it are capitals
  for (int32_t e = 1; e <= records; ++e) {
    try {
      record = readLineView(kDataChannel);
    } catch (const EndOfFile&) {
      break;
    }
    const std::string_view field = recordField(record, fieldCount, fieldIndex);
    addEntry(index, field);
    if (e % kProgressEvery == 0 || job.memoryMonitor)
      upperFrom = upperCaseEntries(index, upperFrom);
    if (e % kProgressEvery == 0) {
      c.moveCursor(kProgressRow, kBuildTextColumn);
      out.text(kIndexedSoFar);
      out.number(e, AfterNumber::LastItem);
    }
    const bool isShort = memory.isShort(indexBytes(index), job.memoryMonitor);
    if (job.memoryMonitor) {
      out.newLine();
      out.text(index.type == 'N' ? std::string(field) : std::string(entryOf(index, e)));
      out.text(" ");
      out.number(static_cast<double>(memory.lastMeasure()), AfterNumber::LastItem);
    }
    if (isShort) {
      giveUpIndex(job, index);
      return false;
    }
  }
  upperCaseEntries(index, upperFrom);
  c.moveCursor(kProgressRow, kBuildTextColumn);
  out.text(kIndexedTotal);
  out.number(records, AfterNumber::LastItem);
  closeFile(kDataChannel);
  openFixedLength(job);
  return true;
}

// One value line of the search: the question, then the answer upper-cased.
std::string askValue(std::string_view question) {
  PrintStatements& out = screen();
  out.text(kFor);
  out.text(kLocating);
  out.text(question);
  std::string value = toUpper(console().readLineInput());
  out.newLine();
  return value;
}

// Serves the comparators that take one value. LE has no test of its own and is the last line; BT,
// CTALL and CTANY are asked for elsewhere.
std::string_view oneValueQuestion(std::string_view comparator) {
  if (comparator == "EQ") return "EQUAL TO?:";
  if (comparator == "GT") return "GREATER THAN?:";
  if (comparator == "GE") return "GREATER THAN or EQUAL TO?:";
  if (comparator == "LT") return "LESS THAN?:";
  return "LESS THAN or EQUAL TO?:";
}

// CL and CA: up to five patterns, each typed under a ruler of the index
// length.
void askPatterns(const KeyIndex& index, SearchState& search) {
  Console& c = console();
  PrintStatements& out = screen();
  const std::string ruler = " " + std::string(static_cast<size_t>(index.length), '-');
  for (;;) {
    search.patterns.clear();
    out.newLine();
    screen().textLine(search.comparator == "CTALL" ? kSearchTypeAll : kSearchTypeAny);
    bool again = false;
    for (int k = 1; k <= kPatternCount;) {
      if (k == 1) {
        screen().textLine(kFirstPattern);
      } else if (k < kPatternCount) {
        out.text(kNextPattern);
        out.number(k, AfterNumber::MoreItems);
        screen().textLine(kNextPatternEnd);
      } else {
        screen().textLine(kLastPattern);
      }
      screen().textLine(ruler);
      out.text(" ");
      std::string pattern = toUpper(c.readLineInput());
      out.newLine();
      if (pattern.empty()) {
        if (k > 1) break;
        c.printBlink(kInvalidChoice);
        out.newLine();
        again = true;
        break;
      }
      if (static_cast<int>(pattern.size()) > index.length) {
        screen().textLine(kPatternTooLong);
        continue;
      }
      search.patterns.push_back(std::move(pattern));
      ++k;
    }
    if (!again) return;
  }
}

// The comparator of two keys; MO and MX switch the memory monitor.
std::string askComparator(EntryJob& job, const KeyIndex& index) {
  Console& c = console();
  for (;;) {
    c.clearScreen();
    showFreeMemory(job);
    screen().textLine(kComparatorsTitle);
    for (std::string_view text : kComparatorLines) screen().textLine(text);
    if (index.type == 'C')
      for (std::string_view text : kContainsLines) screen().textLine(text);
    for (;;) {
      c.moveCursor(kBarRow, 0);
      c.clearToLineEnd();
      c.clearBelow();
      c.printNormal(kAskComparator);
      const std::string keys = toUpper(c.readKeys(2).text);
      if (keys == "MO" || keys == "MX") {
        job.memoryMonitor = keys == "MO";
        break;
      }
      const bool character = index.type == 'C';
      const Comparator comparator = comparatorOf(keys);
      if (isOneValueComparator(comparator) || comparator == Comparator::BT) return keys;
      if (character && keys == "CL") return "CTALL";
      if (character && keys == "CA") return "CTANY";
      c.beep();
    }
  }
}

// Entries were cut to the index length, so a longer value would never equal one. At length 5,
// JOHNSON is cut to JOHNS, just as it was stored. Numeric values stay whole, as their digits all
// count.
std::string cutToKey(const KeyIndex& index, std::string value) {
  if (index.type == 'C' && static_cast<int>(value.size()) > index.length)
    value.resize(static_cast<size_t>(index.length));
  return value;
}

// The first L characters of an entry (all of a shorter one) against V.
int comparePrefix(std::string_view entry, std::string_view v) {
  // A longer entry that begins with V counts as equal. For SMITH, the entry SMITHSON therefore
  // passes EQ, GE and LE but neither GT nor LT.
  return compareText(entry.substr(0, v.size()), v);
}

bool passes(const KeyIndex& index, const SearchState& s, Comparator cmp, int32_t e, double value,
            double lower, double upper) {
  if (index.type == 'N') {
    const double x = index.values[static_cast<size_t>(e - 1)];
    if (isOneValueComparator(cmp)) return holds(cmp, x <=> value);
    return holds(Comparator::GE, x <=> lower) && holds(Comparator::LE, x <=> upper);
  }
  const std::string_view entry = entryOf(index, e);
  if (isOneValueComparator(cmp)) return holds(cmp, comparePrefix(entry, s.value));
  if (cmp == Comparator::BT)
    return holds(Comparator::GE, comparePrefix(entry, s.lower)) &&
           holds(Comparator::LE, comparePrefix(entry, s.upper));
  return containsTest(cmp == Comparator::CTALL ? ContainsKind::All : ContainsKind::Any, s.patterns,
                      entry);
}

}  // namespace

void setFreeMemoryForTesting(FreeMemoryFunction freeMemory) { freeMemoryFunction = freeMemory; }

void askForIndex(EntryJob& job, KeyIndex& index) {
  Console& c = console();
  PrintStatements& out = screen();
  for (;;) {
    index = KeyIndex{};
    c.clearScreen();
    showFreeMemory(job);
    printFieldList(out, job.firstRecord);
    char answer = 0;
    for (;;) {
      answer = askKey(kAskNewIndex, "YNZX");
      if (answer != 'Z' && answer != 'X') break;
      job.memoryMonitor = answer == 'Z';
      c.beep();
    }
    job.indexBuilt = false;
    if (answer == 'N') return;
    c.moveCursor(kHintRow, 0);
    c.printNormal(kLastNameHint);
    c.moveCursor(kHintRow + 1, 0);
    c.printNormal(kZipHint);
    std::string field;
    for (;;) {
      field = toUpper(askLine(kAskIndexField));
      index.field = wholeNumber(field);
      if (index.field >= 1 && index.field <= job.fieldCount) break;
      c.beep();
    }
    const char last = field.back();
    if (last == 'L' || last == 'Z') {
      index.qualifier = last;
      index.type = 'C';
    } else {
      index.type = askKey(kAskIndexType, "CN");
    }
    bool built = false;
    try {
      built = buildIndex(job, index);
    } catch (const std::bad_alloc&) {
      // Memory refused on the way is the shortage of the build too, not
      // the end of the program.
      giveUpIndex(job, index);
    }
    if (built) {
      job.indexBuilt = true;
      return;
    }
    c.delayMs(kMessagePauseMs);
  }
}

void askSearch(EntryJob& job, const KeyIndex& index, SearchState& search) {
  Console& c = console();
  search = SearchState{};
  search.comparator = askComparator(job, index);
  c.clearScreen();
  if (search.comparator == "BT") {
    search.lower = cutToKey(index, askValue(kFieldAtLeast));
    search.upper = cutToKey(index, askValue(kFieldAtMost));
  } else if (search.comparator == "CTALL" || search.comparator == "CTANY") {
    askPatterns(index, search);
  } else {
    const std::string question =
        std::string(kIndexMustTest) + std::string(oneValueQuestion(search.comparator));
    for (;;) {
      search.value = cutToKey(index, askValue(question));
      // An empty value would be the beginning of every character entry, so EQ insists on one. The
      // other comparators accept an empty answer.
      if (search.comparator != "EQ" || !search.value.empty()) break;
      c.beep();
      c.clearScreen();
    }
  }
}

int32_t searchIndex(const KeyIndex& index, SearchState& search) {
  const double value = valueOfText(search.value);
  const double lower = valueOfText(search.lower);
  const double upper = valueOfText(search.upper);
  const Comparator comparator = comparatorOf(search.comparator);
  for (int32_t e = search.lastHit + 1; e > 0 && e <= index.filled; ++e) {
    if (passes(index, search, comparator, e, value, lower, upper)) {
      search.lastHit = e;
      return e;
    }
  }
  search.lastHit = 0;
  showOnBarRow(kKeyNotFound);
  console().delayMs(kMessagePauseMs);
  return 0;
}

std::string searchHeader(const KeyIndex& index, const SearchState& search) {
  std::string header(kHeaderComparator);
  // The comparator appears under the name the search uses, so CL shows as CTALL. It reads NONE
  // when no search has been chosen.
  header += search.comparator.empty() ? kNone : std::string_view(search.comparator);
  header += kHeaderField;
  // Field 0 means there is no index; the type is then left out, as it would describe nothing.
  if (index.field == 0) {
    header += kNone;
  } else {
    header += displayNumberText(index.field, true);
    header += kHeaderType;
    header += index.type;
  }
  return header;
}

}  // namespace korvinex::korvine4
