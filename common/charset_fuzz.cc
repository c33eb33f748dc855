// The characters of arbitrary bytes in both character sets: every cut and
// pad of a text ends on a character's boundary and takes the width asked
// for, the wrap loses no byte, and nothing reads outside the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/charset.h"
#include "common/format.h"
#include "common/word_wrap.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace korvinex;
  if (size < 1) return 0;
  // First byte: the character set (bit 7) and the width (the rest).
  setCharset((data[0] & 0x80) ? Charset::Utf8 : Charset::Cp437);
  const size_t width = data[0] & 0x7F;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  // The characters cover the text exactly.
  size_t cells = 0;
  std::string boundaries(text.size() + 1, '\0');
  for (size_t at = 0; at < text.size();) {
    boundaries[at] = 1;
    const TextCharacter c = characterAt(text, at);
    check(c.length >= 1 && at + c.length <= text.size() && c.width <= 2);
    cells += c.width;
    at += c.length;
  }
  boundaries[text.size()] = 1;
  check(cells == displayWidth(text));

  size_t used = 0;
  const size_t kept = fittingLength(text, width, &used);
  check(kept <= text.size() && boundaries[kept] && used <= width);
  check(used == displayWidth(text.substr(0, kept)));
  const std::string fitted = fittedText(text, width);
  check(displayWidth(fitted) == width && fitted.compare(0, kept, text.substr(0, kept)) == 0);

  std::string joined;
  for (std::string_view piece : wrapValue(text, static_cast<int>(width))) {
    joined.append(piece);
    check(boundaries[joined.size()]);
  }
  check(joined == text);
  return 0;
}
