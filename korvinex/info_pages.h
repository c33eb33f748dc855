// The five pages that tell a new user what KORVINEX does.
#pragma once

#include <span>
#include <string_view>

namespace korvinex::main_program {

inline constexpr int kInfoPageCount = 5;

// Shows the five pages in turn, each until RETURN.
void showInfoPages();

// The text lines of page 1..5 (for tests: every line fits inside the frame).
std::span<const std::string_view> infoPage(int page);

}  // namespace korvinex::main_program
