/*
 * Turns a sheet into a data file in one or two passes over the same open file. importSheet first
 * has writeData try the last field as numeric; if that does not hold, the output is removed and a
 * second pass from the top writes it as character. Within a pass SheetReader delivers the rows,
 * CellRules checks and converts each cell, and the assembled line goes to the output channel. The
 * prompt file comes last, because it needs the header cells a pass has saved and the field type
 * that was settled.
 */
#include "csv_bridge/import_sheet.h"

#include <cstdio>
#include <vector>

#include "common/dos_paths.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "common/prompt_file.h"
#include "common/record_file.h"
#include "csv_bridge/code_page.h"
#include "csv_bridge/prompt_name.h"
#include "csv_bridge/refusal.h"
#include "csv_bridge/sheet_reader.h"

namespace korvinex::csv {

namespace {

constexpr char kCtrlZ = 26;
constexpr int kBufferUnits = 128;

constexpr std::string_view kNoRows = ": the sheet holds no rows";
constexpr std::string_view kQuote =
    "a double quote inside a cell, which a data file cannot hold (--replace-quotes writes an "
    "apostrophe instead)";
constexpr std::string_view kLineBreak = "a line break inside a cell, which a data file cannot hold";
constexpr std::string_view kCtrlZInCell = "a Ctrl-Z byte inside a cell, which ends a data file";
constexpr std::string_view kNotUtf8 = "bytes that are not UTF-8";
constexpr std::string_view kNoReadBack = "values that the data file would not give back";

// The checks and conversions of one cell, in the order a user repairs them.
class CellRules {
 public:
  CellRules(const ImportJob& job) : job_(job) {}

  // Makes CELL the value the data file holds, or refuses it.
  void take(std::string& cell, int64_t row, int column) {
    // All three faults are gathered first, so the one reported follows the order of the tests
    // below and not the place in the cell: a line break before a quote is still refused for the
    // quote, unless quotes are replaced.
    bool quote = false, lineBreak = false, ctrlZ = false;
    for (char c : cell) {
      quote |= c == '"';
      lineBreak |= c == '\r' || c == '\n';
      ctrlZ |= c == kCtrlZ;
    }
    if (quote) {
      if (!job_.replaceQuotes) refuse(row, column, kQuote);
      for (char& c : cell)
        if (c == '"') c = '\'';
    }
    if (lineBreak) refuse(row, column, kLineBreak);
    if (ctrlZ) refuse(row, column, kCtrlZInCell);
    if (job_.cp437) {
      // After the swap below this buffer holds the text of an earlier cell, so it is cleared
      // before each conversion.
      converted_.clear();
      char32_t character = 0;
      switch (utf8ToCp437(cell, converted_, character)) {
        case CodePageFault::None:
          break;
        case CodePageFault::NotUtf8:
          // refuse does not return, so control cannot run on into the next case.
          refuse(row, column, kNotUtf8);
        case CodePageFault::NoByte: {
          // Even eight hex digits make a text of 50 characters, so the buffer is large enough.
          char text[80];
          std::snprintf(text, sizeof text, "the character U+%04X has no code page 437 byte",
                        static_cast<unsigned>(character));
          refuse(row, column, text);
        }
      }
      cell.swap(converted_);
    }
    if (cell.size() > static_cast<size_t>(kMaxTextLength))
      refuse(row, column, "a cell over " + std::to_string(kMaxTextLength) + " bytes");
  }

  [[noreturn]] void refuse(int64_t row, int column, std::string_view text) const {
    throw Refusal{cellMessage(job_.sheet, row, column, text)};
  }

 private:
  // Held by reference: the job must outlive the rules.
  const ImportJob& job_;
  std::string converted_;
};

std::string cellCount(size_t cells) {
  return std::to_string(cells) + (cells == 1 ? " cell" : " cells");
}

SheetLimits sheetLimits(const ImportJob& job) {
  SheetLimits limits;
  limits.cells = kMaxFields;
  // With cp437 the reader stops at three times this size, but its message names the limit that the
  // converted cell has to meet.
  limits.cellBytesShown = kMaxTextLength;
  // A code page 437 byte comes from at most three UTF-8 bytes: the exact
  // limit is checked on the converted cell.
  limits.cellBytes = job.cp437 ? 3 * kMaxTextLength : kMaxTextLength;
  return limits;
}

void checkNames(const ImportJob& job, const std::string& promptFile) {
  // The sheet is not in this list, since SheetFile refuses anything but a regular file when it
  // opens it.
  for (const std::string* name : {&job.data, &promptFile}) {
    if (!name->empty() && !isDataFileOrAbsent(*name))
      throw Refusal{*name + ": not a regular file, it is left alone"};
  }
  // Empty names are passed over, as the prompt file has none without a header row. A data file
  // called CUST.PMT is caught here, because its prompt file gets the same name.
  const auto differ = [](const std::string& a, const std::string& b) {
    if (!a.empty() && !b.empty() && sameFile(a, b))
      throw BadArguments{a + " and " + b + " are the same file"};
  };
  differ(job.sheet, job.data);
  differ(job.sheet, promptFile);
  differ(job.data, promptFile);
}

// How a pass ended when nothing was refused; LastFieldNotNumeric asks importSheet for the
// character pass.
enum class Pass { Written, LastFieldNotNumeric };

// One pass over the sheet writing the data file with the last field of the
// given type. A numeric pass gives up at the first value of the last column
// that is no number (or when there is none), its output removed.
Pass writeData(const ImportJob& job, SheetFile& file, LastFieldType lastField,
               std::vector<std::string>& prompts, ImportResult& result) {
  // Each pass has a reader of its own, and source() goes back to the first byte, so the second
  // pass sees the whole sheet again.
  SheetReader reader(job.sheet, file.source(), sheetLimits(job));
  CellRules rules(job);
  Record record;
  std::string line;
  const int channel = takeChannel();
  try {
    // Kept apart from the try below, whose handlers delete the output: when creation fails there
    // is none to delete.
    createOutputFile(channel, job.data, 0, kBufferUnits);
  } catch (const RuntimeError& error) {
    throw fileFailure(job.data, error, kFileFailures);
  }
  try {
    if (!reader.next(record)) throw Refusal{job.sheet + std::string(kNoRows)};
    const size_t fields = record.size();
    // Without a header the row just read is already the first record; the flag lets the loop take
    // it before asking the reader for another.
    bool firstIsRecord = !job.header;
    if (job.header) {
      for (size_t k = 0; k < fields; ++k) rules.take(record[k], reader.row(), int(k) + 1);
      prompts = record;
    }
    int64_t records = 0;
    while (firstIsRecord || reader.next(record)) {
      firstIsRecord = false;
      const int64_t row = reader.row();
      if (record.size() != fields) {
        throw Refusal{rowMessage(job.sheet, row,
                                 cellCount(record.size()) + ", the " +
                                     (job.header ? "header" : "first row") + " has " +
                                     std::to_string(fields))};
      }
      for (size_t k = 0; k < fields; ++k) rules.take(record[k], row, int(k) + 1);
      // Tested after the cell rules, so the value judged is the converted one that would be
      // written.
      if (lastField == LastFieldType::Numeric && !isNumberText(record.back())) {
        deleteFile(channel);
        return Pass::LastFieldNotNumeric;
      }
      // Guards the rule as a whole: every value given back as its cell.
      if (!recordLineReadsBack(record, lastField))
        throw Refusal{rowMessage(job.sheet, row, kNoReadBack)};
      assembleRecordLine(record, lastField, line);
      // Cells that each fit can still add up to a line that does not, once they are joined with
      // their quotes and commas.
      if (line.size() > static_cast<size_t>(kMaxTextLength)) {
        throw Refusal{rowMessage(job.sheet, row,
                                 "a record line of " + std::to_string(line.size()) +
                                     " bytes, a data file's line holds at most " +
                                     std::to_string(kMaxTextLength))};
      }
      writeLine(channel, line);
      ++records;
    }
    // A sheet with only a header has no value that could show the column to be numeric, so it goes
    // to the character pass and ends as "C" with 0 records.
    if (lastField == LastFieldType::Numeric && records == 0) {
      deleteFile(channel);
      return Pass::LastFieldNotNumeric;
    }
    result.records = records;
    result.fields = static_cast<int>(fields);
    result.lastField = lastField;
    closeFile(channel);
    return Pass::Written;
  } catch (const RuntimeError& error) {
    // The call that failed, closeFile for one, may have given up the channel already, so it is
    // tested before the delete.
    if (channelOpen(channel)) deleteFile(channel);
    throw fileFailure(job.data, error, kFileFailures);
  } catch (...) {
    if (channelOpen(channel)) deleteFile(channel);
    throw;
  }
}

}  // namespace

ImportResult importSheet(const ImportJob& job) {
  ImportResult result;
  if (job.header) result.promptFile = promptFileFor(job.data);
  checkNames(job, result.promptFile);
  SheetFile file(job.sheet);
  std::vector<std::string> prompts;
  // With 7 and 12 in the last column one pass is enough and the type is "N"; with 7 and n/a the
  // first pass stops at n/a, and the second writes both rows as "C".
  if (writeData(job, file, LastFieldType::Numeric, prompts, result) == Pass::LastFieldNotNumeric)
    writeData(job, file, LastFieldType::Character, prompts, result);
  if (!job.header) return result;
  // The data file is in place; the prompt file, a few lines, follows it.
  try {
    writePromptFile(result.promptFile, result.lastField == LastFieldType::Numeric ? "N" : "C",
                    prompts);
  } catch (const RuntimeError& error) {
    Refusal refusal = fileFailure(result.promptFile, error, kFileFailures);
    // The data file is complete and stays in place, so the message has to tell the user that half
    // of the job was done.
    refusal.message += " (" + job.data + " was written)";
    throw refusal;
  }
  return result;
}

}  // namespace korvinex::csv
