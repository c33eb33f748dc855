// Prompt files, which hold the names ("prompts") of a data file's fields, and
// the history of the last eight prompt files used. Data entry writes both;
// data entry and the reports read them. The dialogues that ask for a prompt
// file differ between the programs and live with them.
//
// A prompt file: line 1 the number of prompts and the last-field type ("C"
// or "N") of its data file, then one prompt per line, each a character item.
// The history "pmtzxy$.$$$": up to 8 lines of one character item each, a
// prompt-file name as typed, the oldest first.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvinex {

class PrintStatements;

inline constexpr int kPromptHistorySize = 8;

struct PromptFile {
  int32_t count = 0;          // what line 1 declares; a first item that is no number counts 0
  std::string lastFieldType;  // as line 1 gives it, "C" or "N"
  std::vector<std::string> prompts;  // trailing blanks removed
};

enum class PromptFileFault {
  None,
  NotFound,    // it does not open, holds no item or is no regular file
  WrongCount,  // line 1 declares another number than the file's fields
  Damaged,     // it ends before all its prompts, or holds a text too long to read
};

// Reads the prompt file NAME for a data file of FIELDCOUNT fields. What line
// 1 gave is in FILE whatever the fault after it (the dialogues take the type
// at the moment line 1 is read).
PromptFileFault readPromptFile(std::string_view name, int fieldCount, PromptFile& file);

// Writes a prompt file: line 1 the number of prompts and the type, then the
// prompts as given (the caller's display prompts). An existing file is
// replaced only once the new one is complete; "ME" or "DW" when it cannot be
// written, the old file kept.
void writePromptFile(std::string_view name, std::string_view lastFieldType,
                     std::span<const std::string> prompts);

// The names the history holds, at most 8; none when it is absent or empty,
// or when it holds a text too long to read (it is then no history).
std::vector<std::string> readPromptHistory();

// Records NAME in the history: nothing when it is empty or among ATSTART,
// the names read when the program started; otherwise the history becomes
// ATSTART (without its oldest name when it holds 8) and NAME last. So of
// several names recorded in one run the history keeps the last. Written
// under a temporary name and renamed; "ME" or "DW" when that fails, the old
// history kept.
void recordInPromptHistory(std::span<const std::string> atStart, std::string_view name);

// An answer to a prompt-file question: "1" to "8" stand for that name of the
// history (no name beyond its end); any other answer is the name typed.
std::string promptFileOfAnswer(std::span<const std::string> history, const std::string& answer);

// The history as the prompt-file questions list it: from print position
// COLUMN, each name after its number and " - ", one a line.
void printPromptHistory(PrintStatements& out, std::span<const std::string> history, int column);

}  // namespace korvinex
