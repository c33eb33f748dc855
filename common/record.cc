#include "common/record.h"

namespace korvinex {

void assembleRecordLine(const Record& record, LastFieldType lastField, std::string& line) {
  line.clear();
  if (record.empty()) return;
  size_t size = 2 * record.size() + 1;
  for (const std::string& field : record) size += field.size();
  line.reserve(size);
  size_t last = record.size() - 1;
  for (size_t i = 0; i < last; ++i) {
    const std::string& field = record[i];
    // A comma would split the field; a semicolon splits it for the letter
    // merge of word processors that read these files.
    bool quote = false;
    for (char c : field) {
      if (c == ',' || c == ';') {
        quote = true;
        break;
      }
    }
    if (quote) {
      line += '"';
      line += field;
      line += "\",";
    } else {
      line += field;
      line += ',';
    }
  }
  if (lastField == LastFieldType::Character) {
    line += '"';
    line += record[last];
    line += '"';
  } else {
    line += record[last];
  }
}

std::string assembleRecordLine(const Record& record, LastFieldType lastField) {
  std::string line;
  assembleRecordLine(record, lastField, line);
  return line;
}

}  // namespace korvinex
