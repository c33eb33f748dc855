// Long values printed in a chosen line width: the wrap that breaks a value
// after a blank, hyphen or slash, and the screen on which the total line
// width of a printout is chosen. The review screen and record printing of
// data entry and the label formats of the reports share both.
#pragma once

#include <string_view>
#include <vector>

namespace korvinex {

class PrintStatements;

// The pieces VALUE is printed in, ROOM cells at most each (charset.h): a
// value that fits is one piece (an empty value one empty piece); otherwise
// every piece but the last ends just after the rightmost blank, hyphen or
// slash within its ROOM cells, or is cut after the whole characters that fit
// when it holds none. A room below 1
// is taken as 1, so the wrap always ends.
std::vector<std::string_view> wrapValue(std::string_view value, int room);

// Prints a value in a line of total width WIDTH: at print position TAB the
// lead (a prompt and ": ", or nothing) and the value, wrapped (wrapValue)
// into pieces of WIDTH - VALUEAT characters, VALUEAT being the print
// position where the value starts; every further piece goes on a line of
// its own at VALUEAT. An empty value prints the lead alone.
void printWrapped(PrintStatements& out, int tab, std::string_view lead, std::string_view value,
                  int valueAt, int width);

// Clears the screen, shows in a box what the width of a printout with
// USED positions for tab, prompt, ":" and a blank leaves for data, and asks
// "ENTER TOTAL LINE WIDTH DESIRED (" USED + 20 " to 120) ------===>" until
// the answer's whole number lies in that range (else the bell and the
// question again). Returns the width.
int askTotalLineWidth(int used);

}  // namespace korvinex
