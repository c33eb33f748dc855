// The list comparator "LS" of a selection: entering up to 300 field values or
// 1000 record numbers, reviewing and changing them, and the comparison-values
// file "ZXYXCOMX.$$$" that carries them to the module applying the test.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/work_files.h"

namespace korvinex::main_program {

inline constexpr int kMaxFieldValues = 300;
inline constexpr int kMaxRecordNumbers = 1000;

// The texts of a selection travel as quoted items (the hand-off line, this
// file), which end at the next double quote: a typed value holding one would
// shift every item after it, so such a value is refused with this text.
inline constexpr std::string_view kQuoteInValue = "A VALUE MAY NOT HOLD A DOUBLE QUOTE (\")";

enum class ListKind { FieldValues, RecordNumbers };

struct ValueListQuestion {
  ListKind kind = ListKind::FieldValues;
  bool include = true;
  // Highest record number accepted at entry; 0 when the job has no record
  // count (option 4), then any number from 1 up is taken.
  int32_t recordLimit = 0;
};

// Asks the values one by one (RETURN ends, CC re-asks the one before), then
// the review until the user wants no more changes. Returns the values as
// typed, in their order. ESC at the review question throws BackToMenu.
std::vector<std::string> enterValueList(const ValueListQuestion& question);

// The refusal of a record number at entry, or empty when accepted: value
// must be at least 1, at most limit (when not 0), above previous (0 for the
// first item).
std::string_view recordNumberRefusal(int32_t value, int32_t previous, int32_t limit);

// The refusal of a reviewed record number at place i of values, or empty.
// A refusal because of the next value is followed on screen by that value.
std::string_view reviewRefusal(std::span<const std::string> values, size_t i,
                               std::string_view answer);

// Writes the values to "ZXYXCOMX.$$$" on the work drive ("" is the current
// directory): one quoted item a line, nothing else. File errors throw.
void writeComparisonValues(std::string_view workDrive, std::span<const std::string> values);

}  // namespace korvinex::main_program
