#include "korvinex/field_count.h"

#include <algorithm>

#include "common/console.h"
#include "common/dos_paths.h"
#include "common/errors.h"
#include "common/job_files.h"
#include "common/record_file.h"
#include "common/work_files.h"

namespace korvinex::main_program {

namespace {

constexpr std::string_view kTesting = "Testing for Number of Fields";
constexpr std::string_view kLimitedTo40 = "KORVINEX is limited to 40 fields";
constexpr std::string_view kHas = " HAS ";
constexpr std::string_view kFieldsWait = " FIELDS..Wait";
constexpr std::string_view kNotSameCount =
    "Number of fields in the input files are not the same...Wait";
constexpr std::string_view kTypesDiffer = "LAST FIELD TYPES IN THE TWO FILES DO NOT MATCH";
constexpr std::string_view kMoreThan40 = "FILE HAS MORE THAN 40 FIELDS..WAIT";

constexpr std::string_view kTwoFilesSame = "THE TWO FILES TO PROCESS MUST BE DIFFERENT";
constexpr std::string_view kOutputSame = "OUTPUT FILE MUST BE DIFFERENT FROM INPUT FILE(S)";
constexpr std::string_view kBothOutputsSame = "BOTH OUTPUT FILES HAVE THE SAME NAME";
constexpr std::string_view kRejectIsInput = "OUTPUT FILE HAS SAME NAME AS INPUT FILE";
constexpr std::string_view kRejectIsMerge = "OUTPUT FILE HAS SAME NAME AS MERGE FILE";

constexpr int kMaxJobFields = 40;

// The first line of the file, or empty when it cannot be opened or is empty.
std::string firstLine(std::string_view name) {
  int channel = takeChannel();
  std::string line;
  if (!openIfPresent(channel, name, 0, 1)) return line;
  try {
    line = readLine(channel);
  } catch (const EndOfFile&) {
  }
  closeQuietly(channel);
  return line;
}

// How many character items the test file yields, up to `most`. Reading the
// items once gives the same number as trying one candidate count after the
// other from the top, without reading the line again for each.
int32_t itemsInTestFile(int32_t most) {
  int channel = takeChannel();
  int32_t items = 0;
  if (!openIfPresent(channel, kFieldTestFile, 0, 1)) return items;
  try {
    while (items < most) {
      readItem(channel);
      ++items;
    }
  } catch (const EndOfFile&) {
  }
  closeQuietly(channel);
  return items;
}

std::string lastFieldTypeOf(std::string_view line) {
  size_t end = line.find_last_not_of(' ');
  if (end == std::string_view::npos) return "";
  return line[end] == '"' ? "C" : "N";
}

[[noreturn]] void refuse(std::string_view message) {
  Console& c = console();
  c.moveCursor(16, 0);
  c.printNormal(message);
  c.delayMs(kMessagePauseMs);
  throw BackToMenu{};
}

}  // namespace

FieldCount testFieldCount(std::string_view fileName) {
  Console& c = console();
  c.clearScreen();
  c.drawBox(10, 20, 5, 40, 1);
  c.moveCursor(12, 25);
  c.printNormal(kTesting);

  std::string line = firstLine(fileName);
  // A full disk: the error screen follows, and no test file stays behind.
  writeWholeFile(kFieldTestFile, 1, [&](int channel) { writeLine(channel, line); });

  // A comma inside a quoted item does not separate fields: the items read
  // back decide, up to the number the commas allow.
  int32_t candidate = static_cast<int32_t>(std::count(line.begin(), line.end(), ',')) + 1;
  FieldCount result;
  result.fields = std::max<int32_t>(1, itemsInTestFile(candidate));
  removeFile(kFieldTestFile);
  result.lastFieldType = lastFieldTypeOf(line);
  return result;
}

void testJobFields(Session& session) {
  JobParameters& job = session.job;
  Console& c = console();
  FieldCount input = testFieldCount(job.inputFile);
  job.fieldCount = input.fields;
  job.lastFieldType = input.lastFieldType;
  if (job.option == "7" || job.option == "9") {
    if (input.fields > kMaxJobFields) refuse(kMoreThan40);
    return;
  }
  if (input.fields > kMaxJobFields) {
    PrintStatements& out = c.screen();
    c.moveCursor(16, 0);
    out.text(kLimitedTo40);
    out.newLine();
    out.text(job.inputFile + std::string(kHas));
    out.number(input.fields, AfterNumber::MoreItems);
    out.text(kFieldsWait);
    out.newLine();
    c.delayMs(kMessagePauseMs);
    throw BackToMenu{};
  }
  if (job.mergeFile.empty()) return;
  FieldCount merge = testFieldCount(job.mergeFile);
  if (merge.fields != input.fields) refuse(kNotSameCount);
  if (merge.lastFieldType != input.lastFieldType) refuse(kTypesDiffer);
}

std::string_view mergeNameRefusal(const JobParameters& job, std::string_view merge) {
  return sameJobFile(merge, job.inputFile) ? kTwoFilesSame : std::string_view();
}

std::string_view outputNameRefusal(const JobParameters& job, std::string_view output) {
  if (sameJobFile(output, job.inputFile) || sameJobFile(output, job.mergeFile)) return kOutputSame;
  return {};
}

std::string_view rejectNameRefusal(const JobParameters& job, std::string_view reject) {
  if (sameJobFile(reject, job.outputFile)) return kBothOutputsSame;
  if (sameJobFile(reject, job.inputFile)) return kRejectIsInput;
  if (sameJobFile(reject, job.mergeFile)) return kRejectIsMerge;
  return {};
}

}  // namespace korvinex::main_program
