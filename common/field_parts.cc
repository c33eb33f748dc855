/*
 * Picks a name or ZIP word out of a field by trimming trailing spaces and taking what follows the
 * last space left.
 */
#include "common/field_parts.h"

namespace korvinex {

namespace {

std::string_view withoutTrailingSpaces(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

}  // namespace

std::string lastNamePart(std::string_view field) {
  // Without a comma the whole field is searched. "John Smith, Jr" gives "Smith", while "Smith,
  // John" has no space before its comma and comes back whole.
  std::string_view name = withoutTrailingSpaces(field.substr(0, field.find(',')));
  size_t space = name.rfind(' ');
  if (name.empty() || space == std::string_view::npos) return std::string(field);
  return std::string(name.substr(space + 1));
}

std::string zipPart(std::string_view field) {
  std::string_view trimmed = withoutTrailingSpaces(field);
  size_t space = trimmed.rfind(' ');
  if (space == std::string_view::npos) return std::string(trimmed);
  return std::string(trimmed.substr(space + 1));
}

}  // namespace korvinex
