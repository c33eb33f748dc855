// One data record in memory, the rule that turns it into a line of a data
// file and the rule that splits such a line back into its fields. Every
// program that writes records uses assembleRecordLine, and writes a record
// only when recordLineReadsBack says the line gives its values back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvinex {

inline constexpr int kMaxFields = 40;

// N field texts, numbered from 1 in the system's words (index 0 here).
using Record = std::vector<std::string>;

enum class LastFieldType { Character, Numeric };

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

// Trailing spaces of the last field are the fill of fixed-length records: a
// field of 2 or more characters loses them all, a 1-character one keeps it.
void trimLastField(std::string& field);

}  // namespace korvinex
