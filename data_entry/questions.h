// How KORVINE4 asks: its Ctrl-C guard, and the few kinds of bar questions
// its dialogues share (one-key answers with or without "Esc=Menu", numbers
// in a range). What each question says stays with its dialogue.
#pragma once

#include <functional>
#include <string_view>

namespace korvinex::korvine4 {

// From the start until another program takes over, Ctrl-C does not end
// KORVINE4: the question it interrupts (or the next one, for a break while
// the program works) shows the refusal on row 23 until RETURN, then the bell,
// and is asked again with what was typed dropped.
void installBreakGuard();
// The system's own break handling, before every chain.
void restoreBreakHandling();
// Runs READ with a break giving the question up instead: true when a break
// ended it (after the refusal and its RETURN), false when it ran to its end.
bool readGivenUpByBreak(const std::function<void()>& read);

// A one-key question on the bar without a hint: ESC is refused.
char askKeyOnBar(std::string_view prompt, std::string_view allowed);
// A one-key question on a cleared row 23, without a bar: ESC is refused.
char askKeyOnClearedRow(std::string_view prompt, std::string_view allowed);

// The answer "ENDENTRY" in any case.
bool isEndEntry(std::string_view answer);

// A message where the question stood: row 23 and below cleared, the text
// at its start.
void showOnBarRow(std::string_view text);

}  // namespace korvinex::korvine4
