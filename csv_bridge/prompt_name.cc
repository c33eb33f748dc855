#include "csv_bridge/prompt_name.h"

#include <algorithm>

namespace korvinex::csv {

std::string promptFileFor(std::string_view dataName) {
  // The last component: after the last separator or a drive's colon.
  const size_t start = dataName.find_last_of("/\\:") + 1;  // npos + 1 is 0
  const std::string_view last = dataName.substr(start);
  const size_t dot = last.rfind('.');
  const std::string_view stem =
      dot == std::string_view::npos || dot == 0 ? last : last.substr(0, dot);
  const bool lowerCase =
      std::any_of(last.begin(), last.end(), [](char c) { return c >= 'a' && c <= 'z'; }) &&
      std::none_of(last.begin(), last.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  std::string name(dataName.substr(0, start));
  name += stem;
  name += lowerCase ? ".pmt" : ".PMT";
  return name;
}

}  // namespace korvinex::csv
