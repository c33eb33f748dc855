// Import: a sheet becomes a data file and its prompt file. The header row's
// names become the prompts; every later row a record, written by the record
// rule the programs use and only when each value reads back as its cell. A
// sheet the data-file form cannot hold is refused whole, naming the row and
// column: nothing is written then, and an old data file or prompt file of
// the names stays as it was.
#pragma once

#include <cstdint>
#include <string>

#include "common/record.h"

namespace korvinex::csv {

struct ImportJob {
  std::string sheet;           // the CSV file read
  std::string data;            // the data file written
  bool header = true;          // the first row names the fields (else it is a record)
  bool cp437 = false;          // the data file is in code page 437, the sheet UTF-8
  bool replaceQuotes = false;  // a double quote in a cell becomes an apostrophe
};

struct ImportResult {
  int64_t records = 0;
  int fields = 0;
  LastFieldType lastField = LastFieldType::Character;
  std::string promptFile;  // empty without a header row
};

// Writes the data file and, with a header row, the prompt file named after
// it: the names as prompts, the last field "N" when every value of the last
// column is a number by the number-text rule, else "C". Throws Refusal for a
// sheet it will not take or a file it cannot read or write, BadArguments when
// two of the names are one file.
ImportResult importSheet(const ImportJob& job);

}  // namespace korvinex::csv
