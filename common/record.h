// One data record in memory, the rule that turns it into a line of a data
// file and the rule that splits such a line back into its fields. Every
// program that writes records uses assembleRecordLine, and writes a record
// only when recordLineReadsBack says the line gives its values back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvinex {

inline constexpr int kMaxFields = 40;

// N field texts, numbered from 1 in the system's words (index 0 here).
using Record = std::vector<std::string>;

enum class LastFieldType { Character, Numeric };

// A field before the last is written between quotes when it holds a comma
// (which would split it) or a semicolon (which splits it for the letter
// merge of word processors): the rule for a field on a line of its own too.
inline bool quotedInRecordLine(std::string_view field) {
  // One pass over the bytes, both tested at each.
  for (char c : field)
    if (c == ',' || c == ';') return true;
  return false;
}

// The record line without its line end: fields 1..N-1 quoted when they hold a
// comma or a semicolon, the last field quoted when character, bare when
// numeric. Write it with the format "&".
std::string assembleRecordLine(const Record& record, LastFieldType lastField);
// The same into LINE, reusing its memory.
void assembleRecordLine(const Record& record, LastFieldType lastField, std::string& line);

// True when the line assembleRecordLine makes reads back, by the item rules,
// as exactly these values. It does not where a field holds a double quote
// that the line would put inside quotes, a bare field starts with one, a
// bare last field holds a comma, or a field holds CR, LF or Ctrl-Z: such a
// record must not be written, since the file would give other values back.
bool recordLineReadsBack(const Record& record, LastFieldType lastField);
// The same for one field written bare or between quotes (QUOTED): between
// quotes it may hold no double quote; bare it may neither start with one
// nor hold a comma; and neither may hold CR, LF or Ctrl-Z.
bool fieldReadsBack(std::string_view field, bool quoted);

// A text the user types for a file that keeps it between quotes (a prompt, a
// heading, a separator, a category, a comparison value) may hold no double
// quote: it would end the item there and shift every item after it. The
// dialogues refuse one with kQuotesNotAllowed.
inline constexpr std::string_view kQuotesNotAllowed = "QUOTES NOT ALLOWED";
inline bool fitsQuotedItem(std::string_view text) {
  return text.find('"') == std::string_view::npos;
}

// A data record read as one line: the line (as readLine returns it: no LF,
// one CR before it removed) is split into fieldCount items by the item rules
// of the record layer. A quoted item ends at the next quote, and what follows
// it up to the comma is dropped. Returns true only when the line holds
// exactly fieldCount items, the last ended by the line's end, and no CR is
// left in it; record is partly filled otherwise. So record k is always line
// k of the file, and a record with an extra comma, a missing one or an
// unbalanced quote is found where it is instead of shifting every later
// record, as reading N items across lines would.
bool splitRecordLine(std::string_view line, int fieldCount, Record& record);

// The number of items a record line holds by the same rules: the fields of a
// file as its first record shows them (commas inside quotes do not count).
int countRecordLineFields(std::string_view line);

// Blank lines at the end of a file (nothing but line ends after the last
// record, as some editors leave) are not records; a blank line with a record
// after it is one (an empty field, or a misaligned record of more fields).
// A reader that goes over the lines itself tells the hold each line in turn.
class BlankLineHold {
 public:
  // The next line is blank (empty as readLine gives it) or not. Returns how
  // many lines are records now: 0 for a blank line, which is held back; else
  // the blank lines held before this line, and the line itself.
  int64_t next(bool blank) {
    if (blank) {
      ++held_;
      return 0;
    }
    const int64_t records = held_ + 1;
    held_ = 0;
    return records;
  }
  // The blank lines held since the last line that was not blank: at the end
  // of the file, those that are not records.
  int64_t held() const { return held_; }

 private:
  int64_t held_ = 0;
};

// The record lines of a data file read through a channel, by that rule: every
// reader of records reads them so, and record k is line k of the file.
class RecordLines {
 public:
  // CHANNEL is an open sequential channel; its end handler is set here, so
  // that the end of the file ends next() rather than the job.
  explicit RecordLines(int channel);
  // The next record line into LINE (as readLine gives it); false at the end
  // of the file, with only blank lines, if any, after the last record.
  bool next(std::string& line);

 private:
  int channel_;
  BlankLineHold hold_;
  int64_t blanksDue_ = 0;  // held blank lines known to be records, still to give
  std::string waiting_;    // the line that made them records, given after them
  bool lineWaiting_ = false;
};

// Trailing spaces of the last field are the fill of fixed-length records: a
// field of 2 or more characters loses them all, a 1-character one keeps it.
void trimLastField(std::string& field);

}  // namespace korvinex
