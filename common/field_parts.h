// The parts of a field that sort keys and the key index are built from: the
// last name of a full name and the ZIP code of "City, State Zip".
#pragma once

#include <string>
#include <string_view>

namespace korvinex {

// The last name (key form L): the word after the last space of the text
// before the first comma (its trailing spaces removed). A text whose part
// before the comma is empty or a single word is returned unchanged, so
// "Smith, John" stays whole.
std::string lastNamePart(std::string_view field);

// The ZIP code (key form Z): the text after the last space once trailing
// spaces are removed, or the trimmed text when it holds no space.
std::string zipPart(std::string_view field);

}  // namespace korvinex
