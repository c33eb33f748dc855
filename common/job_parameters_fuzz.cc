// The hand-off "ZXYXUESX.$$$" as a module reads it, on arbitrary bytes: a
// user may leave or edit one by hand. Every line reader meets only the
// record layer's end of file and error codes, never a crash; a 40-item line
// that reads whole and is written back reads and writes the same again.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "common/errors.h"
#include "common/job_parameters.h"
#include "common/record.h"
#include "common/record_file.h"
#include "common/testing/fuzz_scratch.h"
#include "common/work_files.h"

namespace {

using namespace korvinex;
using korvinex::testing::check;

constexpr int kChannel = 1;

// Line 1 of the hand-off file as it now stands, read with its 40-item layout.
std::optional<JobParameters> readHandOffJob() {
  setEndHandler(kChannel);
  try {
    openFile(kChannel, kHandOffFile, 0, 1);
    JobParameters job = readJobLine(kChannel);
    closeFile(kChannel);
    return job;
  } catch (const EndOfFile&) {
  } catch (const RuntimeError& error) {
    check(!error.code.empty());
  }
  closeAllFiles();
  return std::nullopt;
}

std::string handOffBytes() {
  std::ifstream in(std::string(kHandOffFile), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads the file with each layout a module reads, line after line.
void readEveryLayout() {
  for (int layout = 0; layout < 2; ++layout) {
    setEndHandler(kChannel);
    try {
      openFile(kChannel, kHandOffFile, 0, 1);
      if (layout == 0) {
        readJobLine(kChannel);
        readSortPassLine(kChannel);
        readMergeLine(kChannel);
        readSortTotals(kChannel);
      } else {
        readDataEntryLine(kChannel);
      }
    } catch (const EndOfFile&) {
    } catch (const RuntimeError& error) {
      check(!error.code.empty());
    }
    closeAllFiles();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  korvinex::testing::writeFuzzInput(std::string(kHandOffFile), data, size);
  readEveryLayout();
  // What a module read is what it would hand on: written, read and written
  // again, the line is the same. (The first writing may already differ from
  // the input: a number is written in its own form.)
  std::optional<JobParameters> job = readHandOffJob();
  if (!job || isDataEntryOption(job->option)) return 0;
  // A double quote, which no dialogue takes, is not expected to read back
  // the same.
  for (const Item& item : jobLineItems(*job)) {
    const std::string* text = std::get_if<std::string>(&item);
    if (text != nullptr && !fitsQuotedItem(*text)) return 0;
  }
  writeHandOff(*job);
  const std::string once = handOffBytes();
  std::optional<JobParameters> again = readHandOffJob();
  check(again.has_value());
  writeHandOff(*again);
  check(handOffBytes() == once);
  return 0;
}
