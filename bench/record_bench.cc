// Speed of the record layer on a mailing list of a million records: every
// item through readItem, every line through readLine, the same records
// written with writeItems and through the record-line rule. In the same run
// the machine's floors over the same bytes — a plain newline count for
// reading, a plain buffered write for writing — so that the figures can be
// read against what the disk cache and memory allow.
//
// usage: record_bench [--records=N] [--data_dir=DIR] [benchmark flags]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/mailing_list.h"
#include "common/errors.h"
#include "common/record.h"
#include "common/record_file.h"

namespace korvinex::bench {
namespace {

constexpr uint64_t kSeed = 1;
// Bytes per read or write call in the two floor benchmarks.
constexpr size_t kFloorBuffer = 64 * 1024;
constexpr double kTargetMBps = 400;

// main sets this before any data is made. It must not change afterwards, because the lists built
// once below keep the size they had on first use.
uint64_t recordCount = 1000000;
std::string inputName;  // in the data directory, the current directory of the run
const char* const kOutputName = "record-bench-out.dat";
int64_t inputBytes = 0;

// A missing file gives -1, so a test for a size above 0 turns away missing and empty files alike.
int64_t hostFileSize(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

// A file of this name that is not empty is used as it stands, so after a change to mailingRecord
// it has to be deleted before new data appears. A record count of 0 gives an empty file and
// therefore false.
bool prepareInput() {
  inputName = "mail-" + std::to_string(recordCount) + ".dat";
  inputBytes = hostFileSize(inputName);
  if (inputBytes > 0) return true;
  std::fprintf(stderr, "generating %s ...\n", inputName.c_str());
  std::FILE* out = std::fopen(inputName.c_str(), "wb");
  if (out == nullptr) return false;
  bool ok = writeMailingList(out, recordCount, kSeed);
  // fclose stands first so that the file is closed even when the writing failed.
  ok = std::fclose(out) == 0 && ok;
  inputBytes = hostFileSize(inputName);
  return ok && inputBytes > 0;
}

// The records in memory for the write benchmarks, packed one after another
// as a program meets them: the field texts in one block, where each field
// ends, and the amounts as numbers. Made once.
struct PackedRecords {
  std::string text;
  // Offsets into text of 32 bits, so text must stay below 4 GiB.
  std::vector<uint32_t> fieldEnds;  // kMailingFields per record
  std::vector<double> amounts;
  // A field starts where the one before it ends, across record borders too: record 2, field 3 is
  // entry 17 and starts at fieldEnds[16]. The view points into text and lasts only as long as this
  // object.
  std::string_view field(size_t record, int f) const {
    size_t i = record * kMailingFields + static_cast<size_t>(f);
    size_t from = i == 0 ? 0 : fieldEnds[i - 1];
    return std::string_view(text).substr(from, fieldEnds[i] - from);
  }
};

// Built on the first call, so prepareInput must have run. The records are made again from the
// seed, not read from the file. inputBytes serves only as a generous reserve, since the file also
// holds delimiters and line ends.
const PackedRecords& packedRecords() {
  static const PackedRecords all = [] {
    PackedRecords packed;
    packed.text.reserve(static_cast<size_t>(inputBytes));
    packed.fieldEnds.reserve(recordCount * kMailingFields);
    packed.amounts.reserve(recordCount);
    for (uint64_t i = 0; i < recordCount; ++i) {
      Record record = mailingRecord(kSeed, i);
      for (const std::string& field : record) {
        packed.text += field;
        packed.fieldEnds.push_back(static_cast<uint32_t>(packed.text.size()));
      }
      // The amount is kept twice: as text for records() and as a number for recordItems().
      packed.amounts.push_back(std::stod(record.back()));
    }
    return packed;
  }();
  return all;
}

// Reads the whole file once per iteration. The inner loop has no exit of its own: EndOfFile ends
// it, and the channel is closed after the catch so that the next pass can open it again. The
// string lives outside the loops, so its memory can serve every item.
void readItems(benchmark::State& state) {
  const int units = static_cast<int>(state.range(0));
  int64_t items = 0;
  std::string value;
  for (auto _ : state) {
    // Reset for each pass, so the check after the loop sees the count of the last pass alone.
    items = 0;
    setEndHandler(1);
    openFile(1, inputName, 0, units);
    try {
      for (;;) {
        readItem(1, value);
        ++items;
      }
    } catch (const EndOfFile&) {
    }
    closeFile(1);
    benchmark::DoNotOptimize(items);
  }
  // A million records must give 7,000,000 items. A comma inside a name or street that was taken
  // for a delimiter would raise the count.
  if (items != static_cast<int64_t>(recordCount) * kMailingFields) {
    state.SkipWithError("wrong number of items");
  }
  // The library wants the bytes of all iterations together and divides them by the time itself.
  state.SetBytesProcessed(state.iterations() * inputBytes);
}

// The same pass as readItems, but each item comes back as a new string, so the gap between the two
// rates shows what that costs. Summing the lengths keeps the results in use.
void readItemsByValue(benchmark::State& state) {
  const int units = static_cast<int>(state.range(0));
  int64_t length = 0;
  for (auto _ : state) {
    length = 0;
    setEndHandler(1);
    openFile(1, inputName, 0, units);
    try {
      for (;;) length += static_cast<int64_t>(readItem(1).size());
    } catch (const EndOfFile&) {
    }
    closeFile(1);
    benchmark::DoNotOptimize(length);
  }
  state.SetBytesProcessed(state.iterations() * inputBytes);
}

// Counts whole lines without splitting them, so its rate set beside readItems shows the price of
// finding the fields.
void readLines(benchmark::State& state) {
  const int units = static_cast<int>(state.range(0));
  int64_t lines = 0;
  std::string line;
  for (auto _ : state) {
    lines = 0;
    setEndHandler(1);
    openFile(1, inputName, 0, units);
    try {
      for (;;) {
        readLine(1, line);
        ++lines;
      }
    } catch (const EndOfFile&) {
    }
    closeFile(1);
    benchmark::DoNotOptimize(lines);
  }
  if (lines != static_cast<int64_t>(recordCount)) state.SkipWithError("wrong number of lines");
  state.SetBytesProcessed(state.iterations() * inputBytes);
}

// The records as items, made once: six character items and the amount.
const std::vector<Item>& recordItems() {
  // The library may call a benchmark function several times while it settles the number of
  // iterations; the static keeps the list from being built again each time.
  static const std::vector<Item> all = [] {
    const PackedRecords& packed = packedRecords();
    std::vector<Item> items;
    items.reserve(recordCount * kMailingFields);
    for (size_t r = 0; r < recordCount; ++r) {
      // Stops before the last field, which follows as a number. The list is flat, so record r
      // starts at item r * 7.
      for (int f = 0; f + 1 < kMailingFields; ++f)
        items.emplace_back(std::string(packed.field(r, f)));
      items.emplace_back(packed.amounts[r]);
    }
    return items;
  }();
  return all;
}

void writeItemsBench(benchmark::State& state) {
  const int units = static_cast<int>(state.range(0));
  // Fetched before the timed loop, so the building of the items is not measured.
  const std::vector<Item>& items = recordItems();
  for (auto _ : state) {
    createFile(2, kOutputName, 0, units);
    for (size_t i = 0; i < items.size(); i += kMailingFields) {
      writeItems(2, std::span<const Item>(items.data() + i, kMailingFields));
    }
    closeFile(2);
  }
  // Uses the size of the output itself: the amounts are written from numbers here, so the bytes
  // need not equal those of the input.
  state.SetBytesProcessed(state.iterations() * hostFileSize(kOutputName));
}

// The records as Records (field texts), made once.
const std::vector<Record>& records() {
  static const std::vector<Record> all = [] {
    const PackedRecords& packed = packedRecords();
    std::vector<Record> made(recordCount);
    for (size_t r = 0; r < recordCount; ++r) {
      made[r].reserve(kMailingFields);
      for (int f = 0; f < kMailingFields; ++f) made[r].emplace_back(packed.field(r, f));
    }
    return made;
  }();
  return all;
}

// Writes the same fields as text, the amount included, so the result can be compared with the
// input file, which writeItemsBench cannot do.
void writeRecordLines(benchmark::State& state) {
  const int units = static_cast<int>(state.range(0));
  const std::vector<Record>& all = records();
  std::string line;
  for (auto _ : state) {
    createFile(2, kOutputName, 0, units);
    for (const Record& record : all) {
      // The assembled line has no line end; writeLine has to add both bytes for the size check
      // below to hold.
      assembleRecordLine(record, LastFieldType::Numeric, line);
      writeLine(2, line);
    }
    closeFile(2);
  }
  // The record-line rule gives the generator's bytes back.
  if (hostFileSize(kOutputName) != inputBytes) state.SkipWithError("output differs in size");
  state.SetBytesProcessed(state.iterations() * inputBytes);
}

// Reads the file in plain blocks and only looks for line ends, the least work a line reader could
// do. If the file cannot be opened, read fails at once and the count of 0 is reported as an error
// below.
void floorNewlineCount(benchmark::State& state) {
  std::vector<char> buffer(kFloorBuffer);
  int64_t newlines = 0;
  for (auto _ : state) {
    newlines = 0;
    int fd = ::open(inputName.c_str(), O_RDONLY);
    ssize_t got;
    while ((got = ::read(fd, buffer.data(), buffer.size())) > 0) {
      const char* p = buffer.data();
      const char* end = p + got;
      // After a newline in the last byte of a block, p equals end, the length is 0 and memchr
      // gives null, which ends the loop.
      while ((p = static_cast<const char*>(std::memchr(p, '\n', end - p))) != nullptr) {
        ++newlines;
        ++p;
      }
    }
    ::close(fd);
    benchmark::DoNotOptimize(newlines);
  }
  if (newlines != static_cast<int64_t>(recordCount)) state.SkipWithError("wrong newline count");
  state.SetBytesProcessed(state.iterations() * inputBytes);
}

// The input is loaded into memory before timing starts, so the loop measures writing alone.
void floorBufferedWrite(benchmark::State& state) {
  std::string bytes(static_cast<size_t>(inputBytes), '\0');
  int in = ::open(inputName.c_str(), O_RDONLY);
  if (in < 0 || ::read(in, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    // An error set before the loop makes the library run it zero times.
    state.SkipWithError("cannot read the input");
  }
  if (in >= 0) ::close(in);
  for (auto _ : state) {
    int fd = ::open(kOutputName, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    for (size_t at = 0; at < bytes.size(); at += kFloorBuffer) {
      // The last block is the remainder: 150000 bytes go out as 65536, 65536 and 18928.
      size_t n = std::min(kFloorBuffer, bytes.size() - at);
      if (::write(fd, bytes.data() + at, n) != static_cast<ssize_t>(n)) {
        state.SkipWithError("write failed");
        break;
      }
    }
    ::close(fd);
  }
  state.SetBytesProcessed(state.iterations() * inputBytes);
}

// Keeps each run's rate for the table printed after the run.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  // Colour is used only when standard output is a terminal, which keeps colour codes out of a
  // redirected log.
  SummaryReporter() : ConsoleReporter(::isatty(1) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      auto rate = run.counters.find("bytes_per_second");
      // A run that failed leaves no entry, and printSummary then drops its row.
      if (!run.error_occurred && rate != run.counters.end()) {
        std::string name = run.benchmark_name();
        const std::string suffix = "/real_time";
        // UseRealTime adds this ending to the name. "readItem/26/real_time" is stored as
        // "readItem/26", the form printSummary looks up.
        if (name.ends_with(suffix)) name.resize(name.size() - suffix.size());
        mbps[name] = rate->second.value / 1e6;
      }
    }
  }
  std::map<std::string, double> mbps;
};

// Looks up each rate by name and sets it against the floor of its direction. -1 stands for a rate
// that was not measured, for example when a filter left the benchmark out.
void printSummary(const SummaryReporter& reporter) {
  auto rate = [&](const std::string& name) {
    auto found = reporter.mbps.find(name);
    return found == reporter.mbps.end() ? -1.0 : found->second;
  };
  double readFloor = rate("floor/newline_count");
  double writeFloor = rate("floor/buffered_write");
  struct Line {
    const char* label;
    std::string name;
    double floor;
    bool target;
  };
  // These names must match the registrations in main, with "/26" where an Arg is given; a name
  // that differs makes its row vanish without a message.
  const std::vector<Line> lines = {
      {"readItem (into a kept string)", "readItem/26", readFloor, true},
      {"readItem (a new string per item)", "readItem_by_value/26", readFloor, false},
      {"readLine", "readLine/26", readFloor, false},
      {"writeItems", "writeItems/26", writeFloor, true},
      {"record-line rule + writeLine", "record_lines/26", writeFloor, false},
      {"floor: plain newline count", "floor/newline_count", -1, false},
      {"floor: plain buffered write", "floor/buffered_write", -1, false},
  };
  std::printf("\nRecord layer, %llu records, %.1f MB, channels of 26 units (MB = 10^6 bytes)\n",
              static_cast<unsigned long long>(recordCount), inputBytes / 1e6);
  std::printf("%-42s %9s %9s %7s  %s\n", "", "MB/s", "floor", "ratio", "target 400 MB/s");
  for (const Line& line : lines) {
    double mb = rate(line.name);
    if (mb < 0) continue;
    std::printf("%-42s %9.0f", line.label, mb);
    // The floor rows themselves, and rows whose floor did not run, get blanks of the same width so
    // that the last column stays in line.
    if (line.floor > 0) {
      std::printf(" %9.0f %6.0f%%", line.floor, 100 * mb / line.floor);
    } else {
      std::printf(" %9s %7s", "", "");
    }
    if (line.target) std::printf("  %s", mb >= kTargetMBps ? "met" : "NOT MET");
    std::printf("\n");
  }
}

}  // namespace
}  // namespace korvinex::bench

// Takes out its own two options and hands the rest, the program name included, to the benchmark
// library.
int main(int argc, char** argv) {
  using namespace korvinex::bench;
  std::string dataDir = ".";
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg.rfind("--records=", 0) == 0) {
      // 10 is the length of "--records=", as 11 is that of "--data_dir=" below.
      recordCount = std::stoull(arg.substr(10));
    } else if (arg.rfind("--data_dir=", 0) == 0) {
      dataDir = arg.substr(11);
    } else {
      rest.push_back(argv[i]);
    }
  }
  int restCount = static_cast<int>(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  // Initialize has removed the flags it knows, so what is left besides the program name is a
  // mistake.
  if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) return 2;
  // The directory is changed first because the input and output names are relative to it.
  if (::chdir(dataDir.c_str()) != 0 || !prepareInput()) {
    std::fprintf(stderr, "record_bench: cannot prepare the data in %s\n", dataDir.c_str());
    return 1;
  }

  auto unit = benchmark::kMillisecond;
  // 26 units: what the programs ask for on their big passes. Rates are of
  // the wall-clock time, which includes what the kernel does for the writes.
  benchmark::RegisterBenchmark("readItem", readItems)->Arg(26)->Unit(unit)->UseRealTime();
  // Arg(26) reaches the function as state.range(0), the units given to openFile or createFile, and
  // becomes part of the name.
  benchmark::RegisterBenchmark("readItem_by_value", readItemsByValue)
      ->Arg(26)
      ->Unit(unit)
      ->UseRealTime();
  benchmark::RegisterBenchmark("readLine", readLines)->Arg(26)->Unit(unit)->UseRealTime();
  // The floors take no Arg, since they use kFloorBuffer.
  benchmark::RegisterBenchmark("floor/newline_count", floorNewlineCount)->Unit(unit)->UseRealTime();
  benchmark::RegisterBenchmark("writeItems", writeItemsBench)->Arg(26)->Unit(unit)->UseRealTime();
  benchmark::RegisterBenchmark("record_lines", writeRecordLines)
      ->Arg(26)
      ->Unit(unit)
      ->UseRealTime();
  benchmark::RegisterBenchmark("floor/buffered_write", floorBufferedWrite)
      ->Unit(unit)
      ->UseRealTime();

  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The table waits for the end because a benchmark may run before its floor.
  printSummary(reporter);
  ::unlink(kOutputName);
  benchmark::Shutdown();
  return 0;
}
