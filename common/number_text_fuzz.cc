// Number parsing and number text on arbitrary bytes: never a crash, the
// free format of any parsed value reads back to the same text, and the held
// form of any double is that of its expansion.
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
    // The held form is the expansion's, however it was reached.
    const korvinex::DecimalNumber held = korvinex::decimalOf(raw);
    const korvinex::DecimalNumber expanded = korvinex::decimalOfExpansion(raw);
    if (held.negative != expanded.negative || held.count != expanded.count ||
        held.exponent != expanded.exponent ||
        std::string_view(held.digits, static_cast<size_t>(held.count)) !=
            std::string_view(expanded.digits, static_cast<size_t>(expanded.count)))
      std::abort();
  }
  return 0;
}
