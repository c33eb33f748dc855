// Deterministic mailing-list records for the benchmarks: the kind of data
// file users keep, in the system's own record-line form, of any size.
#pragma once

#include <cstdint>
#include <cstdio>

#include "common/record.h"

namespace korvinex::bench {

inline constexpr int kMailingFields = 7;

// The names and cities of a list: plain ASCII, or UTF-8 (accented European
// names and East Asian ones, wide characters among them).
enum class ListText { Ascii, Utf8 };

// Record INDEX (from 0) of the list made from SEED: full name (some with
// ", JR."), street (some with an apartment after a comma), "City, ST 12345",
// phone, date MM/DD/YY, category word, and an amount with two decimals. The
// same seed and index always give the same record; a UTF-8 list differs
// from the ASCII one only in the words of its names, streets and cities.
Record mailingRecord(uint64_t seed, uint64_t index, ListText text = ListText::Ascii);

// Writes records 0..count-1 as data-file lines (numeric last field, CR LF).
// Returns false when the output fails.
bool writeMailingList(std::FILE* out, uint64_t count, uint64_t seed,
                      ListText text = ListText::Ascii);

}  // namespace korvinex::bench
