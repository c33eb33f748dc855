// How the questions of every program read their answers: one-key answers and
// line answers on the prompt bar, the whole number an answer starts with,
// and the refusal of an answer with its pause.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/console.h"

namespace korvinex {

// Writes the text in the bar attribute at the cursor, cut at the end of the
// row (a typed file name inside a prompt must never run off the screen).
void printInBar(std::string_view text);

// What ESC does at a one-key question: leave the job where the bar shows
// "Esc=Menu", else it is refused like any other key.
enum class EscKey { LeavesJob, Refused };

// Reads one key until its upper-cased form is one of allowed; a refused key
// (an extended key too) gets the bell and a backspace. ESC throws
// BackToMenu, or is refused. The prompt must already stand on the bar.
char readKeyAnswer(std::string_view allowed, EscKey esc = EscKey::LeavesJob);

// Reads one key for a question that takes any key; true when it is ESC (an
// extended key never is).
bool readAnyKeyIsEsc();

// promptBarEsc, the prompt, then readKeyAnswer.
char askKey(std::string_view prompt, std::string_view allowed);

// promptBarReturn, the prompt, rememberCursor, then readBarAnswer.
std::string askLine(std::string_view prompt);

// A question in the flow of the print statements, off the bar: the prompt
// at the cursor, the answer as typed, then the line end.
std::string askLineAtCursor(std::string_view prompt);

// askLine until the answer's whole number lies in LOW..HIGH (text counts
// 0); other answers get the bell and the question again.
int32_t askNumberInRange(std::string_view prompt, int32_t low, int32_t high);

// Reads a line answer at the cursor; what follows it (a refusal) starts on
// the next row, as after the DOS line input, where clearBottomLine and
// clearFromRemembered take it away again. ROOM as for readLineInput.
std::string readBarAnswer(LineRoom room = LineRoom::BeforeLastCell);

// Where answers are read below each other and their refusals are written
// under them: keeps the bottom row free by scrolling the screen up one row
// when the cursor stands on it, and puts the cursor on row 23.
void keepBottomRowFree();

// The whole number at the start of an answer by the number parsing rules
// (leading blanks, sign, digits; "3L" gives 3, "L3" and "" give 0), its
// fraction dropped, held within the 32-bit range.
int32_t wholeNumber(std::string_view answer);

// Writes a message at the cursor in the attributes already there (or
// blinking), waits kMessagePauseMs: the common refusal of a line answer. The
// rest of the row is cleared first; the message never wraps or scrolls the
// screen: it is cut at the end of the row.
void refuseWithPause(std::string_view message);
void refuseBlinkingWithPause(std::string_view message);

}  // namespace korvinex
