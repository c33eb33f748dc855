/*
 * Turns a data file into a sheet in one pass. exportSheet checks the names, opens the input, reads
 * the first record line to learn the field count, builds the header row from the prompt file, and
 * only then creates the output. Records flow line by line through splitRecordLine, an optional
 * code page conversion and appendSheetRow into one buffer, which is written out in pieces. A
 * failure after the input is open goes through the handlers at the end, which close the input and
 * delete the unfinished sheet.
 */
#include "csv_bridge/export_sheet.h"

#include <vector>

#include "common/dos_paths.h"
#include "common/errors.h"
#include "common/prompt_file.h"
#include "common/record.h"
#include "common/record_file.h"
#include "csv_bridge/code_page.h"
#include "csv_bridge/prompt_name.h"
#include "csv_bridge/refusal.h"
#include "csv_bridge/sheet_writer.h"

namespace korvinex::csv {

namespace {

constexpr int kBufferUnits = 128;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The prompts of a data file of FIELDS fields (FIELDS 0: a file without
// records, which takes the count its prompt file declares).
std::vector<std::string> readPrompts(const std::string& name, int fields, const std::string& data) {
  PromptFile file;
  PromptFileFault fault = readPromptFile(name, fields, file);
  // Without records there is no field count to compare, so a read with 0 that reports WrongCount
  // is repeated with the count the file declares: for 3 prompts the calls pass 0, then 3.
  if (fields == 0 && fault == PromptFileFault::WrongCount && file.count > 0)
    fault = readPromptFile(name, file.count, file);
  switch (fault) {
    case PromptFileFault::None:
      return file.prompts;
    case PromptFileFault::NotFound:
      throw Refusal{name +
                    ": no prompt file for the header row (name one with --prompts, or "
                    "export with --no-header)"};
    case PromptFileFault::WrongCount:
      throw Refusal{name + ": " + std::to_string(file.count) + " prompts, " + data + " has " +
                    std::to_string(fields) + " fields"};
    case PromptFileFault::Damaged:
      break;
  }
  throw Refusal{name + ": the prompt file ends before its " + std::to_string(file.count) +
                " prompts"};
}

void checkNames(const ExportJob& job, const std::string& prompts) {
  for (const std::string* name : {&job.data, &job.sheet, &prompts}) {
    if (!name->empty() && !isDataFileOrAbsent(*name))
      throw Refusal{*name + ": not a regular file, it is left alone"};
  }
  // Only the sheet is written, so only it is compared with the others; the data file and the
  // prompt file are both just read.
  for (const std::string* input : {&job.data, &prompts}) {
    if (!input->empty() && sameFile(*input, job.sheet))
      throw BadArguments{*input + " and " + job.sheet + " are the same file"};
  }
}

// The cells of a record as the sheet holds them.
const std::vector<std::string>& sheetCells(const ExportJob& job, const Record& record,
                                           std::vector<std::string>& converted) {
  // The result refers to RECORD or CONVERTED, so it must be used before either of them changes.
  if (!job.cp437) return record;
  converted.resize(record.size());
  for (size_t k = 0; k < record.size(); ++k) {
    converted[k].clear();
    cp437ToUtf8(record[k], converted[k]);
  }
  return converted;
}

}  // namespace

ExportResult exportSheet(const ExportJob& job) {
  const std::string prompts =
      job.header ? (job.prompts.empty() ? promptFileFor(job.data) : job.prompts) : "";
  checkNames(job, prompts);
  const int input = takeChannel();
  if (!openIfPresent(input, job.data, 0, kBufferUnits))
    throw Refusal{job.data + ": cannot open it"};
  ExportResult result;
  // Stays 0 until a sheet is being written; the handlers below read 0 as "nothing to delete".
  int output = 0;
  try {
    RecordLines lines(input);
    std::string line;
    // An empty data file gives 0 fields and skips the loop, leaving a sheet of the header row
    // alone, or an empty one.
    const bool any = lines.next(line);
    const int fields = any ? countRecordLineFields(line) : 0;
    std::vector<std::string> converted;
    std::string row;
    if (job.byteOrderMark) row += kByteOrderMark;
    if (job.header)
      appendSheetRow(row, sheetCells(job, readPrompts(prompts, fields, job.data), converted));
    output = takeChannel();
    try {
      createOutputFile(output, job.sheet, 0, kBufferUnits);
    } catch (const RuntimeError& error) {
      // No output was made, so the handler that the refusal passes through must leave this channel
      // alone.
      output = 0;
      throw fileFailure(job.sheet, error, kFileFailures);
    }
    Record record;
    for (bool more = any; more; more = lines.next(line)) {
      ++result.records;
      if (!splitRecordLine(line, fields, record)) {
        throw Refusal{job.data + " record " + std::to_string(result.records) +
                      ": does not split into " + std::to_string(fields) +
                      " fields (an extra comma, a missing one, or an unbalanced quote)"};
      }
      // Blanks after a bare last field are the fill of a fixed-length
      // record; a quoted last field has its fill after the quote.
      const size_t end = line.find_last_not_of(' ');
      // For the line "A",12 followed by blanks the last other character is 2, and the field is
      // trimmed; for "A","B " it is the quote, and the blank inside stays.
      if (end != std::string::npos && line[end] != '"') trimLastField(record.back());
      appendSheetRow(row, sheetCells(job, record, converted));
      if (row.size() >= 1 << 16) {
        writeRaw(output, row);
        row.clear();
      }
    }
    writeRaw(output, row);
    closeQuietly(input);
    // Closing can still fail, so it stays inside the try, where the handler drops the output.
    closeFile(output);
    result.fields = fields;
    return result;
  } catch (const RuntimeError& error) {
    closeQuietly(input);
    if (output != 0 && channelOpen(output)) deleteFile(output);
    throw fileFailure(output != 0 ? job.sheet : job.data, error, kFileFailures);
  } catch (...) {
    closeQuietly(input);
    if (output != 0 && channelOpen(output)) deleteFile(output);
    throw;
  }
}

}  // namespace korvinex::csv
