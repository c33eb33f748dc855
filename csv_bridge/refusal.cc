/*
 * Builds the texts that place a fault at a row, or at a row and column, of a named sheet; the
 * reader and the import put them into the Refusal they throw.
 */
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

}  // namespace korvinex::csv
