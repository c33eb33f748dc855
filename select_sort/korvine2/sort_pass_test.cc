#include "select_sort/korvine2/sort_pass.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "common/errors.h"
#include "common/record_file.h"
#include "common/terminal.h"
#include "common/testing/scripted_console.h"
#include "common/testing/test_support.h"
#include "common/text_order.h"
#include "select_sort/shared/fast_sort_collation.h"
#include "select_sort/shared/key_lines.h"

namespace korvinex::korvine2 {
namespace {

namespace fs = std::filesystem;
using testing::errorCodeOf;
using testing::readHostFile;
using testing::ScratchDirectory;
using testing::ScriptedConsole;
using testing::writeHostFile;

// Stand-ins for the programs KORVINE2 chains, so that chainTo finds them.
class ProgramHome {
 public:
  explicit ProgramHome(const std::string& dir) : dir_(dir) {
    fs::create_directories(dir);
    for (const char* p : {"korvine2", "korvine3"}) {
      writeHostFile(dir + "/" + p, "#!/bin/sh\n");
      chmod((dir + "/" + p).c_str(), 0755);
    }
    setenv("KORVINEX_HOME", dir.c_str(), 1);
  }
  ~ProgramHome() { unsetenv("KORVINEX_HOME"); }

 private:
  std::string dir_;
};

struct Job {
  char option = '1';
  char order = 'A';
  char keyType = 'C';
  std::vector<std::string> keys;  // key texts of records 1, 2, ...
  char monitor = 'N';
  size_t bareLfLine = 0;  // a key line (1, 2, ...) ended by a bare LF, 0 for none
};

void writeJob(const Job& job) {
  const std::string count = std::to_string(job.keys.size());
  std::string handOff = std::string("\"") + job.option + "\",\"IN.TXT\",\"\"," + count +
                        ",40,3,2,\"" + job.keyType + "\"\r\n";
  handOff +=
      count + ",\"" + job.order + "\",\"" + job.keyType + "\",\"\",\"" + job.monitor + "\"\r\n";
  handOff += std::string("\"") + job.option + "\",\"IN.TXT\",\"\"," + count +
             ",40,\"OUT.TXT\",\"\",\"N\",0,\"" + job.order + "\",\"" + job.keyType +
             "\",\"S\",\"\",\"\"\r\n";
  writeHostFile("ZXYXUESX.$$$", handOff);
  std::string keys;
  for (size_t k = 0; k < job.keys.size(); ++k) {
    keys += std::to_string(k + 1) + ",\"" + job.keys[k] + "\"" +
            (k + 1 == job.bareLfLine ? "\n" : "\r\n");
  }
  writeHostFile("ZXYXWORX.$$$", keys);
}

// Runs KORVINE2 until it chains KORVINE3; each chain to itself is a new start.
int runToMerge(PassMode mode) {
  int starts = 0;
  for (;;) {
    ++starts;
    try {
      runSortPasses(mode);
    } catch (const ChainRequest& chain) {
      closeAllFiles();
      // The screen as the chain leaves it in the log, as programMain does.
      console().terminal().snapshot(console().model(), SnapshotReason::Chain);
      if (chain.program == "KORVINE2.EXE") continue;
      EXPECT_EQ(chain.program, "KORVINE3.EXE");
      return starts;
    }
  }
}

// Every file of the directory but the screen log, by name.
std::map<std::string, std::string> files() {
  std::map<std::string, std::string> all;
  for (const auto& entry : fs::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (name != "screen.log" && entry.is_regular_file()) all[name] = readHostFile(name);
  }
  return all;
}

std::vector<std::string> randomKeys(size_t n, bool numeric, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::string> keys;
  for (size_t k = 0; k < n; ++k) {
    if (numeric) {
      keys.push_back(std::to_string(static_cast<int>(random() % 300) - 100) + ".0000000" +
                     std::to_string(11 + k % 89));
    } else {
      std::string key;
      for (int c = 0; c < 6; ++c) key += "ABab-# 09"[random() % 9];
      keys.push_back(key + std::to_string(1000 + k % 8999));
    }
  }
  return keys;
}

struct Outcome {
  std::map<std::string, std::string> files;
  std::string screens;  // the screen log without its snapshot counts
  int starts = 0;
};

// The log's snapshots with the count of each program start taken out: a
// program run per pass counts from 1 again at every start.
std::string withoutCounts(const std::string& log) {
  std::string out;
  size_t at = 0;
  while (at < log.size()) {
    size_t end = log.find('\n', at);
    if (end == std::string::npos) end = log.size();
    std::string line = log.substr(at, end - at);
    if (line.rfind("=== ", 0) == 0) {
      const size_t count = line.find(' ', line.find(' ', 4) + 1);
      line = line.substr(0, count) + line.substr(line.find(' ', count + 1));
    }
    out += line + "\n";
    at = end + 1;
  }
  return out;
}

Outcome sortIn(const std::string& dir, const Job& job, PassMode mode) {
  fs::create_directories(dir);
  const auto previous = fs::current_path();
  fs::current_path(dir);
  Outcome outcome;
  {
    ScriptedConsole screen("", "KORVINE2");
    writeJob(job);
    outcome.starts = runToMerge(mode);
    outcome.screens = withoutCounts(screen.log());
  }
  outcome.files = files();
  fs::current_path(previous);
  return outcome;
}

std::vector<std::string> linesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < bytes.size()) {
    const size_t end = bytes.find("\r\n", at);
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// One process doing every pass leaves exactly the files (runs, hand-off
// with line 4, no pass state) that a program run per pass leaves.
TEST(SortPasses, AllPassesInOneProcessEqualOneRunPerPass) {
  ScratchDirectory scratch;
  ProgramHome home(scratch.path() + "/bin");
  int round = 0;
  for (char option : {'1', '3'}) {
    for (char keyType : {'C', 'N'}) {
      for (char order : {'A', 'D'}) {
        const Job job{option, order, keyType, randomKeys(7001, keyType == 'N', 17 + round)};
        const std::string tag = std::to_string(round++);
        const Outcome one = sortIn("one" + tag, job, PassMode::AllPasses);
        const Outcome each = sortIn("each" + tag, job, PassMode::OnePassThenChain);
        EXPECT_EQ(one.starts, 1);
        EXPECT_EQ(each.starts, 4);  // the fourth pass meets the end of the keys
        EXPECT_EQ(one.files, each.files) << option << keyType << order;
        EXPECT_EQ(one.screens, each.screens) << option << keyType << order;
        size_t chains = 0;
        for (size_t at = 0; (at = one.screens.find("=== KORVINE2 chain", at)) != std::string::npos;
             ++at) {
          ++chains;
        }
        EXPECT_EQ(chains, 4u);  // after each pass, the last one chaining KORVINE3
        if (option == '3') {
          EXPECT_NE(one.screens.find(" Comparisons"), std::string::npos);
        }
        EXPECT_EQ(one.files.count("ZXYXMX4.$$$"), 1u);
        EXPECT_EQ(one.files.count("ZXYXMX5.$$$"), 0u);
        EXPECT_EQ(one.files.count("ZXYXLEFX.$$$"), 0u);
      }
    }
  }
}

// Stopped after its first pass and started again, the sort ends as if it
// had never stopped.
TEST(SortPasses, ResumesFromThePassState) {
  ScratchDirectory scratch;
  ProgramHome home(scratch.path() + "/bin");
  const Job job{'3', 'A', 'C', randomKeys(4500, false, 3)};
  const Outcome whole = sortIn("whole", job, PassMode::AllPasses);

  fs::create_directories("stopped");
  fs::current_path("stopped");
  {
    ScriptedConsole screen("", "KORVINE2");
    writeJob(job);
    EXPECT_THROW(runSortPasses(PassMode::OnePassThenChain), ChainRequest);
    closeAllFiles();
    EXPECT_EQ(readHostFile("ZXYXLEFX.$$$").substr(0, 7), "2000,1,");
    runToMerge(PassMode::AllPasses);
  }
  EXPECT_EQ(files(), whole.files);
  fs::current_path("..");
}

// Keys holding double quotes (at the start, inside, several together) are
// sorted whole, read from the mapped key file or through the channel (the
// memory monitor reads every line through it); a line of another form (a
// bare LF, here the line of a quoted key) hands the rest of the key file to
// the channel, which goes on from that line. Every key comes back once, in
// its record's line, and each run is in the order of the whole keys.
TEST(SortPasses, KeysHoldingQuotesAreSortedWhole) {
  ScratchDirectory scratch;
  ProgramHome home(scratch.path() + "/bin");
  for (char option : {'1', '3'}) {
    Job job{option, 'A', 'C', randomKeys(5000, false, 8)};
    job.keys[1500] = "AB\"C##1501";
    job.keys[2999] = "\"ZZZZZ3000";
    job.keys[4500] = "ZZ\"\"\"\"4501";
    job.bareLfLine = 4501;
    const Outcome mapped = sortIn(std::string("mapped") + option, job, PassMode::AllPasses);
    job.monitor = 'Y';
    const Outcome channel = sortIn(std::string("channel") + option, job, PassMode::AllPasses);

    std::vector<std::pair<int32_t, std::string>> read;
    for (const char* run : {"ZXYXMX1.$$$", "ZXYXMX2.$$$", "ZXYXMX3.$$$"}) {
      EXPECT_EQ(mapped.files.at(run), channel.files.at(run)) << option << run;
      std::string before;
      for (const std::string& line : linesOf(mapped.files.at(run))) {
        int32_t number = 0;
        std::string_view key;
        splitKeyLine(line, number, key);
        if (!before.empty()) {
          EXPECT_LE(option == '1' ? compareCollated(before, key) : compareText(before, key), 0)
              << run << ": " << before << " before " << key;
        }
        before = key;
        read.emplace_back(number, before);
      }
    }
    std::sort(read.begin(), read.end());
    ASSERT_EQ(read.size(), job.keys.size()) << option;
    for (size_t k = 0; k < read.size(); ++k) {
      EXPECT_EQ(read[k], std::make_pair(static_cast<int32_t>(k + 1), job.keys[k])) << option;
    }
    EXPECT_EQ(linesOf(mapped.files.at("ZXYXUESX.$$$")).back(),
              linesOf(channel.files.at("ZXYXUESX.$$$")).back());
  }
}

TEST(SortPasses, ChunksOf2000AndLine4) {
  ScratchDirectory scratch;
  ProgramHome home(scratch.path() + "/bin");
  {
    const Outcome exact =
        sortIn("exact", {'1', 'A', 'C', randomKeys(2000, false, 1)}, PassMode::AllPasses);
    EXPECT_EQ(linesOf(exact.files.at("ZXYXMX1.$$$")).size(), 2000u);
    EXPECT_EQ(exact.files.count("ZXYXMX2.$$$"), 0u);
    EXPECT_EQ(linesOf(exact.files.at("ZXYXUESX.$$$")).back(), "1,0,0");
  }
  {
    const Outcome more =
        sortIn("more", {'1', 'A', 'C', randomKeys(2001, false, 2)}, PassMode::AllPasses);
    EXPECT_EQ(linesOf(more.files.at("ZXYXMX1.$$$")).size(), 2000u);
    EXPECT_EQ(linesOf(more.files.at("ZXYXMX2.$$$")).size(), 1u);
    EXPECT_EQ(linesOf(more.files.at("ZXYXMX2.$$$")).front(),
              "2001,\"" + randomKeys(2001, false, 2).back() + "\"");
    EXPECT_EQ(linesOf(more.files.at("ZXYXUESX.$$$")).back(), "2,0,0");
  }
  {
    const Outcome one = sortIn("one", {'3', 'A', 'C', {"ONLY1001#"}}, PassMode::AllPasses);
    EXPECT_EQ(one.files.at("ZXYXMX1.$$$"), "1,\"ONLY1001#\"\r\n");
    EXPECT_EQ(linesOf(one.files.at("ZXYXUESX.$$$")).back(), "1,0,0");
  }
}

TEST(SortPasses, DescendingNumericRunIsBareNumberText) {
  ScratchDirectory scratch;
  ProgramHome home(scratch.path() + "/bin");
  const Outcome o =
      sortIn("d", {'1', 'D', 'N', {"250.000000011", "-3.5000000012", "1000.00000013"}},
             PassMode::AllPasses);
  EXPECT_EQ(o.files.at("ZXYXMX1.$$$"), "3,1000.00000013\r\n1,250.000000011\r\n2,-3.5000000012\r\n");
}

// Option 1 keys equal but for case and punctuation are ordered by what
// follows them (the sequence number).
TEST(SortPasses, FastSortKeysDifferingInCaseOrPunctuation) {
  ScratchDirectory scratch;
  ProgramHome home(scratch.path() + "/bin");
  const Outcome o = sortIn("c", {'1', 'A', 'C', {"O-NEIL##1003", "o neil##1001", "O#NEIL##1002"}},
                           PassMode::AllPasses);
  EXPECT_EQ(o.files.at("ZXYXMX1.$$$"),
            "2,\"o neil##1001\"\r\n3,\"O#NEIL##1002\"\r\n1,\"O-NEIL##1003\"\r\n");
}

TEST(SortPasses, CountedSortTotalsGoToLine4) {
  ScratchDirectory scratch;
  ProgramHome home(scratch.path() + "/bin");
  const Outcome o = sortIn("t", {'3', 'A', 'C', {"D", "C", "B", "A"}}, PassMode::AllPasses);
  EXPECT_EQ(o.files.at("ZXYXMX1.$$$"), "4,\"A\"\r\n3,\"B\"\r\n2,\"C\"\r\n1,\"D\"\r\n");
  EXPECT_EQ(linesOf(o.files.at("ZXYXUESX.$$$")).back(), "1,4,3");
}

// Above 40,000 keys option 1 sorts far larger chunks; option 3 keeps 2000.
TEST(SortPasses, ChunkCapacity) {
  EXPECT_EQ(chunkCapacity('1', 1500), 2000);
  EXPECT_EQ(chunkCapacity('1', 40000), 2000);
  EXPECT_EQ(chunkCapacity('1', 40001), 1000000);
  EXPECT_EQ(chunkCapacity('1', 5000000), 1000000);
  EXPECT_EQ(chunkCapacity('3', 100000), 2000);
}

// A chunk ends after 2000 lines, not when it holds as many lines as the job
// has records: fewer key lines meet the end of the key file in the first
// pass, which sorts them and goes on to the merge without a second start,
// the progress of the counted sort still on the screen.
TEST(SortPasses, FewerKeysThanAChunkTakeOnePass) {
  ScratchDirectory scratch;
  ProgramHome home(scratch.path() + "/bin");
  const Outcome few =
      sortIn("few", {'3', 'A', 'C', randomKeys(1999, false, 4)}, PassMode::OnePassThenChain);
  EXPECT_EQ(few.starts, 1);
  EXPECT_EQ(linesOf(few.files.at("ZXYXMX1.$$$")).size(), 1999u);
  const size_t swaps = few.screens.find(" Swaps");
  ASSERT_NE(swaps, std::string::npos);
  EXPECT_LT(swaps, few.screens.find("The sort is complete"));
  EXPECT_EQ(few.screens.find("=== KORVINE2 chain"), few.screens.rfind("=== KORVINE2 chain"));
  const Outcome exact =
      sortIn("exact", {'1', 'A', 'C', randomKeys(2000, false, 4)}, PassMode::OnePassThenChain);
  EXPECT_EQ(exact.starts, 2);
  const Outcome large =
      sortIn("large", {'1', 'A', 'C', randomKeys(40001, false, 4)}, PassMode::OnePassThenChain);
  EXPECT_EQ(large.starts, 1);
  EXPECT_EQ(linesOf(large.files.at("ZXYXMX1.$$$")).size(), 40001u);
}

// A work drive that is full: the run cannot be written, "DW" goes to the
// error handler, and the job's files go (keys, the partial run, the pass
// state and the hand-off), as after a full disk in the key pass.
TEST(SortPasses, FullWorkDriveIsAWriteError) {
  ScratchDirectory scratch;
  ProgramHome home(scratch.path() + "/bin");
  ScriptedConsole screen("", "KORVINE2");
  writeJob({'1', 'A', 'C', randomKeys(3000, false, 5)});
  setDiskWriteForTesting(testing::writeRefusedDiskFull);
  EXPECT_EQ(errorCodeOf([&] { runSortPasses(PassMode::AllPasses); }), "DW");
  setDiskWriteForTesting(nullptr);
  closeAllFiles();
  for (const char* name : {"ZXYXLEFX.$$$", "ZXYXMX1.$$$", "ZXYXWORX.$$$", "ZXYXUESX.$$$"})
    EXPECT_FALSE(fs::exists(name)) << name;
}

TEST(SortPasses, NoKeyFileWritesNoRun) {
  ScratchDirectory scratch;
  ProgramHome home(scratch.path() + "/bin");
  {
    ScriptedConsole screen("", "KORVINE2");
    writeJob({'1', 'A', 'C', {"A1001", "B1002"}});
    fs::remove("ZXYXWORX.$$$");
    runToMerge(PassMode::AllPasses);
  }
  EXPECT_FALSE(fs::exists("ZXYXMX1.$$$"));
  EXPECT_EQ(linesOf(readHostFile("ZXYXUESX.$$$")).back(), "0,0,0");
}

}  // namespace
}  // namespace korvinex::korvine2
