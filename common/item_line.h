// A line of items defined once for its writer and its reader: a table of
// the members of the line's struct in line order, each written and read
// with its member's type (std::string a character item, int32_t an integer,
// double a real). The small files that hand a job on are lines of this kind.
#pragma once

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "common/record_file.h"

namespace korvinex {

// One item: its place in the line's struct, and for a hand-off line the item
// of line 1 it copies (0: none).
template <typename Line, typename Value>
struct LineItem {
  int lineOneItem;
  Value Line::*member;
};

template <typename Line, typename Value>
constexpr LineItem<Line, Value> lineItem(Value Line::*member) {
  return {0, member};
}
template <typename Line, typename Value>
constexpr LineItem<Line, Value> lineItem(int lineOneItem, Value Line::*member) {
  return {lineOneItem, member};
}

// The table of a line: `std::make_tuple(lineItem(&Line::a), ...)`.
template <typename Items, typename Visit>
void forEachItem(const Items& items, Visit visit) {
  std::apply([&](const auto&... item) { (visit(item), ...); }, items);
}

// The line's values in line order.
template <typename Line, typename Items>
std::vector<Item> lineValues(const Line& line, const Items& items) {
  std::vector<Item> values;
  forEachItem(items, [&](const auto& item) { values.emplace_back(line.*item.member); });
  return values;
}

// Writes the line on an open channel as one item statement.
template <typename Line, typename Items>
void writeLineItems(int channel, const Line& line, const Items& items) {
  writeItems(channel, lineValues(line, items));
}

inline void readItemValue(int channel, std::string& value) { value = readItem(channel); }
inline void readItemValue(int channel, int32_t& value) { value = readIntegerItem(channel); }
inline void readItemValue(int channel, double& value) { value = readRealItem(channel); }

// Reads the line's items by position from an open channel into LINE; the
// members of no item keep what they held. End of file as the record layer
// throws it.
template <typename Line, typename Items>
void readLineItems(int channel, Line& line, const Items& items) {
  forEachItem(items, [&](const auto& item) { readItemValue(channel, line.*item.member); });
}
template <typename Line, typename Items>
Line readLineItems(int channel, const Items& items) {
  Line line;
  readLineItems(channel, line, items);
  return line;
}

}  // namespace korvinex
