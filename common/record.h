// One data record in memory and the rule that turns it into a line of a data
// file. Every program that writes records uses assembleRecordLine.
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

}  // namespace korvinex
