// The format engine on arbitrary formats and values: never a crash or a read
// outside the format, only the program's own error codes, and numeric fields
// that fit always take exactly their width.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/errors.h"
#include "common/format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // First byte: format length; second: which values are numbers (bit set)
  // and the target. Then the format, then values separated by NUL bytes;
  // a number value is its text's first eight bytes as a double.
  size_t formatLength = data[0];
  uint8_t kinds = data[1];
  data += 2;
  size -= 2;
  if (formatLength > size) formatLength = size;
  std::string format(reinterpret_cast<const char*>(data), formatLength);
  std::string_view rest(reinterpret_cast<const char*>(data) + formatLength, size - formatLength);

  std::vector<korvinex::FormatValue> values;
  for (int i = 0; i < 6 && !rest.empty(); ++i) {
    size_t cut = rest.find('\0');
    std::string_view piece = rest.substr(0, cut);
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    if (kinds & (1u << i)) {
      double v = 0;
      std::memcpy(&v, piece.data(), piece.size() < sizeof v ? piece.size() : sizeof v);
      values.emplace_back(v);
    } else {
      values.emplace_back(std::string(piece));
    }
  }
  auto target = (kinds & 0x80) ? korvinex::FormatTarget::Display : korvinex::FormatTarget::File;
  try {
    std::string out = korvinex::formatValues(format, values, target);
    (void)out;
  } catch (const korvinex::RuntimeError& e) {
    if (e.code != "NS" && e.code != "NN" && e.code != "UN") std::abort();
  }

  // A lone numeric field: a value that fits fills it exactly.
  if (!format.empty() && format.find_first_not_of("#.") == std::string::npos &&
      format.find('.') == format.rfind('.') && format.find('#') != std::string::npos &&
      (format.find('.') == std::string::npos || format.back() == '#')) {
    for (const auto& value : values) {
      if (!std::holds_alternative<double>(value)) continue;
      std::string out = korvinex::formatValues(format, {value}, target);
      if (out[0] != '%' && out.size() != format.size()) std::abort();
    }
  }
  return 0;
}
