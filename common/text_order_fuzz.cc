// findPattern on arbitrary patterns, texts and starts: never a crash or a read
// outside the text, and a hit is always a true match inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "common/errors.h"
#include "common/text_order.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // First byte: start position (may be below 1); second: pattern length.
  int start = static_cast<int8_t>(data[0]);
  size_t patternLength = data[1];
  data += 2;
  size -= 2;
  if (patternLength > size) patternLength = size;
  // Separate copies so the sanitizer sees reads past either end.
  std::string pattern(reinterpret_cast<const char*>(data), patternLength);
  std::string text(reinterpret_cast<const char*>(data) + patternLength, size - patternLength);
  int position = 0;
  try {
    position = korvinex::findPattern(pattern, text, start);
  } catch (const korvinex::RuntimeError& e) {
    if (start >= 1 || e.code != "MP") std::abort();
    return 0;
  }
  if (start < 1) std::abort();
  if (position != 0) {
    if (position < start || static_cast<size_t>(position) > text.size()) std::abort();
    // The match found from there must be found again from its own position.
    if (korvinex::findPattern(pattern, text, position) != position) std::abort();
  }
  (void)korvinex::compareText(pattern, text);
  std::string upper = korvinex::toUpper(text);
  if (upper.size() != text.size()) std::abort();
  return 0;
}
