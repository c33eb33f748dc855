// Text between a sheet's UTF-8 and the code page 437 bytes of DOS data files.
// Bytes below 128 are ASCII on both sides and pass unchanged (a TAB stays a
// TAB, not the glyph the screen shows for it); a byte from 128 up is the
// character code page 437 gives it.
#pragma once

#include <string>
#include <string_view>

namespace korvinex::csv {

enum class CodePageFault {
  None,
  NotUtf8,  // a byte sequence that is no UTF-8 character
  NoByte,   // a character that code page 437 does not hold
};

// Appends the code page 437 form of UTF8 to OUT. On a fault OUT holds what
// came before it and CHARACTER the character without a byte (NoByte).
CodePageFault utf8ToCp437(std::string_view utf8, std::string& out, char32_t& character);

// Appends the UTF-8 form of code page 437 BYTES to OUT; every byte has one.
void cp437ToUtf8(std::string_view bytes, std::string& out);

}  // namespace korvinex::csv
