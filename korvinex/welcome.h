// The welcome screen: the banner with the product name in large letters,
// revealed again and again until the user touches a key.
#pragma once

#include <string_view>

#include "korvinex/session.h"

namespace korvinex::main_program {

// Runs the welcome loop until a key is waiting at one of its checks; the
// key is read and thrown away. Leaves the banner image in the session.
void welcomeLoop(Session& session);

// The reveal of the saved banner from the middle of the bottom edge, as at
// the start of every welcome round and at the end of the program.
void revealBanner(std::string_view bannerImage);

// The banner text, rows 0 to 21 (for tests).
std::string_view bannerLine(int row);

}  // namespace korvinex::main_program
