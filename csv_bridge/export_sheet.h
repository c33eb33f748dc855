// Export: a data file becomes a sheet, a header row from its prompt file
// first. Each record is split by the item rules into the fields the first
// record shows; a record that does not split so (an extra comma, a missing
// one, an unbalanced quote) stops the export, naming the record, and no
// sheet is left.
#pragma once

#include <cstdint>
#include <string>

namespace korvinex::csv {

struct ExportJob {
  std::string data;            // the data file read
  std::string sheet;           // the CSV file written
  bool header = true;          // a header row of the prompts
  std::string prompts;         // the prompt file; empty: the data file's name with PMT
  bool cp437 = false;          // the data file is in code page 437, the sheet UTF-8
  bool byteOrderMark = false;  // the sheet starts with a UTF-8 byte-order mark
};

struct ExportResult {
  int64_t records = 0;
  int fields = 0;
};

// Writes the sheet, replacing an old one only when it is complete. Throws
// Refusal for a data file or prompt file it will not take or a file it
// cannot read or write, BadArguments when the sheet would replace an input.
ExportResult exportSheet(const ExportJob& job);

}  // namespace korvinex::csv
