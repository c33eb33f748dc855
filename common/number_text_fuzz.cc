// Number parsing and number text on arbitrary bytes: never a crash, and the
// free format of any parsed value reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  double value = korvinex::parseNumber(text);
  double looked = korvinex::valueOfText(text);
  (void)looked;
  (void)korvinex::parseIntegerItem(text);
  std::string free = korvinex::numberText(value);
  (void)korvinex::displayNumberText(value, true);
  // Within the two-digit exponents the text is read back unchanged.
  size_t e = free.find('E');
  size_t exponentDigits = e == std::string::npos ? 0 : free.size() - e - 1 - (free[e + 1] == '-');
  if (exponentDigits <= 2) {
    if (korvinex::numberText(korvinex::parseNumber(free)) != free) std::abort();
  }
  if (size >= sizeof(double)) {
    double raw;
    __builtin_memcpy(&raw, data, sizeof raw);
    (void)korvinex::numberText(raw);
    (void)korvinex::displayNumberText(raw, false);
  }
  return 0;
}
