// How KORVINE1's dialogues show their fixed texts: one print statement to
// the screen and a line end, so that the next text starts on the next line.
#pragma once

#include <string_view>

#include "common/console.h"

namespace korvinex::korvine1 {

// Prints text at the cursor and ends the line.
inline void showLine(std::string_view text) {
  console().screen().text(text);
  console().screen().newLine();
}

}  // namespace korvinex::korvine1
