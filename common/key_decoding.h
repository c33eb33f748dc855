// The keys of the terminal as PC key codes: what curses reads (a character,
// or a function key by its curses code) becomes the key bytes the console
// reads, an extended key as 0 and its scan code. Escape sequences that the
// terminal's description does not know are decoded here too. Knows nothing
// of curses itself: terminal_ncurses.cc gives the curses codes it needs.
#pragma once

#include <functional>
#include <optional>
#include <vector>

namespace korvinex {

// The curses codes of the function keys the decoder knows (KEY_UP, ...);
// function key n is f0 + n.
struct CursesKeyCodes {
  int resize = 0;
  int enter = 0;
  int backspace = 0;
  int up = 0;
  int down = 0;
  int left = 0;
  int right = 0;
  int home = 0;
  int end = 0;
  int previousPage = 0;
  int nextPage = 0;
  int insert = 0;
  int deleteCharacter = 0;
  int backTab = 0;
  int f0 = 0;
};

// One thing curses read: a character, or a function key by its curses code.
struct KeyInput {
  enum class Kind { Character, FunctionKey };
  Kind kind = Kind::Character;
  int code = 0;
};

// What one key read gives: the PC key codes (none for a key or sequence that
// is refused), and whether a change of the window's size came on the way.
struct DecodedKeys {
  std::vector<int> keys;
  bool resized = false;
};

// Decodes FIRST. An ESC takes what READY gives at once (std::nullopt when
// nothing more has come): a known sequence becomes its key, an unknown one
// is dropped, never ESC followed by letters; a lone ESC is ESC.
DecodedKeys decodeKey(KeyInput first, const std::function<std::optional<KeyInput>()>& ready,
                      const CursesKeyCodes& codes);

}  // namespace korvinex
