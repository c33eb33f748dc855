// A stored report format on arbitrary bytes: users keep, copy and edit these
// by hand. Reading one meets no crash, only a design or none; a design that
// reads is written back to the same bytes it writes the second time.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/record_file.h"
#include "common/testing/fuzz_scratch.h"
#include "reports/report_format_file.h"
#include "reports/report_session.h"

namespace {

using namespace korvinex;
using namespace korvinex::korvine6;
using korvinex::testing::check;

constexpr int kChannel = 1;

std::optional<ReportDesign> readFormat(const std::string& name, const ReportSession& session) {
  setEndHandler(kChannel);
  std::optional<ReportDesign> design;
  try {
    openFile(kChannel, name, 0, 1);
    design = readReportFormat(kChannel, session);
  } catch (const EndOfFile&) {
  } catch (const RuntimeError& error) {
    check(!error.code.empty());
  }
  closeAllFiles();
  return design;
}

std::string written(const std::string& name, const ReportDesign& design,
                    const ReportSession& session) {
  createFile(kChannel, name, 0, 1);
  writeReportFormat(kChannel, design, session.fieldCount, session.prompts);
  closeFile(kChannel);
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // First byte: the number of fields of the data file the format is for.
  ReportSession session;
  session.fieldCount = 1 + data[0] % 40;
  session.job.fieldCount = session.fieldCount;
  korvinex::testing::writeFuzzInput("REPORT.FMT", data + 1, size - 1);
  std::optional<ReportDesign> design = readFormat("REPORT.FMT", session);
  if (!design) return 0;
  const std::string once = written("ONCE.FMT", *design, session);
  std::optional<ReportDesign> again = readFormat("ONCE.FMT", session);
  check(again.has_value());
  check(written("TWICE.FMT", *again, session) == once);
  return 0;
}
