// Random sheet bytes into the import, with options taken from the input: no
// byte sequence may crash it or hang it, a refused sheet leaves the old data
// file and prompt file whole and no other file, and an accepted one comes
// back from the export as the rows it was read as.
#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/prompt_file.h"
#include "common/record_file.h"
#include "common/testing/fuzz_scratch.h"
#include "csv_bridge/export_sheet.h"
#include "csv_bridge/import_sheet.h"
#include "csv_bridge/refusal.h"
#include "csv_bridge/sheet_reader.h"

namespace {

using namespace korvinex;
using namespace korvinex::csv;

constexpr char kOldData[] = "\"old\"\r\n";
constexpr char kOldPrompts[] = "1,\"C\"\r\n\"OLD\"\r\n";

void check(bool condition) {
  if (!condition) abort();
}

std::string readFile(const char* name) {
  std::string bytes;
  if (FILE* f = std::fopen(name, "rb")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    std::fclose(f);
  }
  return bytes;
}

void writeFile(const char* name, const std::string& bytes) {
  FILE* f = std::fopen(name, "wb");
  if (f == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) abort();
  std::fclose(f);
}

const std::string& scratch() {
  static const korvinex::testing::FuzzScratchFolder folder("korvinex-csv-fuzz");
  return folder.path();
}

std::vector<std::string> entries() {
  std::vector<std::string> names;
  DIR* dir = opendir(".");
  while (const dirent* entry = readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
      names.emplace_back(entry->d_name);
  }
  closedir(dir);
  return names;
}

std::vector<std::vector<std::string>> rowsOf(const std::string& name) {
  SheetFile file(name);
  SheetLimits unlimited{1 << 20, size_t{1} << 30, 0};
  SheetReader reader(name, file.source(), unlimited);
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> cells;
  while (reader.next(cells)) rows.push_back(cells);
  return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (chdir(scratch().c_str()) != 0) abort();
  if (size == 0) return 0;
  ImportJob job;
  job.sheet = "S.CSV";
  job.data = "D.DAT";
  job.header = (data[0] & 1) != 0;
  job.replaceQuotes = (data[0] & 2) != 0;
  job.cp437 = (data[0] & 4) != 0;
  const std::string sheet(reinterpret_cast<const char*>(data) + 1, size - 1);
  for (const std::string& name : entries()) unlink(name.c_str());
  writeFile("S.CSV", sheet);
  writeFile("D.DAT", kOldData);
  writeFile("D.PMT", kOldPrompts);

  bool refused = false;
  try {
    importSheet(job);
  } catch (const Refusal&) {
    refused = true;
  }
  check(freeChannel() == kChannelCount);
  if (refused) {
    check(readFile("D.DAT") == kOldData);
    check(readFile("D.PMT") == kOldPrompts);
    check(entries().size() == 3);
    return 0;
  }

  // Accepted: the export gives the sheet's rows back, quotes turned into
  // apostrophes where asked; the header's names are the prompts.
  std::vector<std::vector<std::string>> rows = rowsOf("S.CSV");
  if (job.replaceQuotes) {
    for (auto& row : rows)
      for (std::string& cell : row)
        for (char& c : cell)
          if (c == '"') c = '\'';
  }
  ExportJob back;
  back.data = "D.DAT";
  back.sheet = "O.CSV";
  back.header = false;
  back.cp437 = job.cp437;
  exportSheet(back);
  check(freeChannel() == kChannelCount);
  std::vector<std::vector<std::string>> exported = rowsOf("O.CSV");
  if (job.header) {
    PromptFile prompts;
    check(readPromptFile("D.PMT", static_cast<int>(rows[0].size()), prompts) ==
          PromptFileFault::None);
    check(prompts.prompts.size() == rows[0].size());
    rows.erase(rows.begin());
  }
  check(exported == rows);
  return 0;
}
