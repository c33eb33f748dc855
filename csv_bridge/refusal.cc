#include "csv_bridge/refusal.h"

namespace korvinex::csv {

std::string rowMessage(std::string_view name, int64_t row, std::string_view text) {
  std::string message(name);
  message += " row ";
  message += std::to_string(row);
  message += ": ";
  message += text;
  return message;
}

std::string cellMessage(std::string_view name, int64_t row, int column, std::string_view text) {
  std::string message(name);
  message += " row ";
  message += std::to_string(row);
  message += ", column ";
  message += std::to_string(column);
  message += ": ";
  message += text;
  return message;
}

Refusal fileFailure(std::string_view name, const RuntimeError& error) {
  std::string message(name);
  if (error.code == "ME")
    message += ": cannot create it (a missing folder, no permission, or not a regular file)";
  else if (error.code == "DW")
    message += ": cannot write it (is the disk full?)";
  else if (error.code == "OE")
    message += ": cannot open it";
  else
    message += ": error " + error.code;
  return Refusal{message};
}

}  // namespace korvinex::csv
