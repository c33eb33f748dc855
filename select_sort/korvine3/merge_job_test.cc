#include "select_sort/korvine3/merge_job.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "common/errors.h"
#include "common/record_file.h"
#include "common/testing/test_support.h"
#include "common/text_order.h"
#include "select_sort/korvine3/start_up.h"
#include "select_sort/shared/fast_sort_collation.h"

namespace korvinex::korvine3 {
namespace {

namespace fs = std::filesystem;
using testing::errorCodeOf;
using testing::readHostFile;
using testing::ScratchDirectory;
using testing::writeHostFile;

MergeResults sortJob(const std::string& option, const std::string& order,
                     const std::string& keyType, int32_t records, int32_t runs) {
  MergeResults r;
  r.job.option = option;
  r.job.sortOrder = order;
  r.job.keyType = keyType;
  r.job.recordCount = records;
  r.job.runs = runs;
  r.order.assign(static_cast<size_t>(records) + 1, 0);
  r.position.assign(static_cast<size_t>(records) + 1, 0);
  return r;
}

TEST(MergeJob, ReadsLines3And4) {
  ScratchDirectory scratch;
  writeHostFile("ZXYXUESX.$$$",
                "\"3\",\"A\",\"\",9,9,1,0,\"C\"\r\n9,\"D\",\"C\",\"W:\",\"N\"\r\n"
                "\"3\",\"IN.TXT\",\"TWO.TXT\",12,80,\"OUT.TXT\",\"REJ.TXT\",\"N\",84,\"D\",\"C\","
                "\"R\",\"S\",\"W:\"\r\n7,1234,56\r\n");
  const MergeJob job = readMergeJob();
  EXPECT_EQ(job.option, "3");
  EXPECT_EQ(job.inputFile, "IN.TXT");
  EXPECT_EQ(job.mergeFile, "TWO.TXT");
  EXPECT_EQ(job.recordCount, 12);
  EXPECT_EQ(job.longestRecord, 80);
  EXPECT_EQ(job.outputFile, "OUT.TXT");
  EXPECT_EQ(job.rejectFile, "REJ.TXT");
  EXPECT_EQ(job.outputRecordLength, 84);
  EXPECT_EQ(job.sortOrder, "D");
  EXPECT_EQ(job.inputForm, "R");
  EXPECT_EQ(job.mergeForm, "S");
  EXPECT_EQ(job.workDrive, "W:");
  EXPECT_EQ(job.runs, 7);
  EXPECT_EQ(job.comparisons, 1234);
  EXPECT_EQ(job.exchanges, 56);
  EXPECT_TRUE(fs::exists("ZXYXUESX.$$$"));  // the output stage deletes it
}

TEST(MergeJob, AbsentHandOffLeavesEmptyValues) {
  ScratchDirectory scratch;
  const MergeJob job = readMergeJob();
  EXPECT_EQ(job.option, "");
  EXPECT_EQ(job.recordCount, 0);
}

// Two runs A1, C3 and B2, D4; the excluded record keeps its position.
TEST(MergeJob, MergesRunsIntoTheTablesAndDeletesThem) {
  ScratchDirectory scratch;
  writeHostFile("ZXYXMX1.$$$", "1,\"A1#\"\r\n3,\"C3*\"\r\n");
  writeHostFile("ZXYXMX2.$$$", "2,\"B2#\"\r\n4,\"D4#\"\r\n");
  MergeResults r = sortJob("3", "A", "C", 4, 2);
  mergeRunFiles(r, HeadOrdering::HeadTree);
  EXPECT_EQ(r.positionCounter, 4);
  EXPECT_EQ(r.order, (std::vector<int32_t>{0, 1, 2, 0, 4}));
  EXPECT_EQ(r.position, (std::vector<int32_t>{0, 1, 2, 3, 4}));
  EXPECT_FALSE(fs::exists("ZXYXMX1.$$$"));
  EXPECT_FALSE(fs::exists("ZXYXMX2.$$$"));
}

// The tables are those the merged lines give one by one, also for a record
// number 0, one met twice and one beyond the record count.
TEST(MergeJob, OddRecordNumbersFillTheTablesLineByLine) {
  ScratchDirectory scratch;
  writeHostFile("ZXYXMX1.$$$", "5,\"A#\"\r\n0,\"B*\"\r\n5,\"C*\"\r\n9,\"D#\"\r\n");
  MergeResults r = sortJob("3", "A", "C", 4, 1);
  mergeRunFiles(r, HeadOrdering::HeadTree);
  EXPECT_EQ(r.positionCounter, 4);
  EXPECT_EQ(r.order, (std::vector<int32_t>{0, 5, 0, 0, 9}));
  EXPECT_EQ(r.position, (std::vector<int32_t>{0, 0, 0, 0, 0, 3, 0, 0, 0, 4}));
}

// Runs are read ahead in blocks of lines while the merge takes the block
// before; a line of another form (a bare LF here) in a later block hands the
// rest of its run to the channel. The merged order is the one order of the
// distinct keys.
TEST(MergeJob, RunsReadAheadAcrossBlocksAndOntoTheChannel) {
  ScratchDirectory scratch;
  const int runs = 3;
  const int perRun = 40000;
  for (int run = 0; run < runs; ++run) {
    std::string text;
    for (int k = 0; k < perRun; ++k) {
      const int record = k * runs + run + 1;
      text += std::to_string(record) + ",\"K" + std::to_string(1000000 + record) + "\"" +
              (run == 1 && k == 25000 ? "\n" : "\r\n");
    }
    writeHostFile("ZXYXMX" + std::to_string(run + 1) + ".$$$", text);
  }
  MergeResults r = sortJob("1", "A", "C", runs * perRun, runs);
  mergeRunFiles(r, HeadOrdering::HeadTree);
  ASSERT_EQ(r.positionCounter, runs * perRun);
  for (int p = 1; p <= r.positionCounter; ++p) {
    ASSERT_EQ(r.order[p], p);
    ASSERT_EQ(r.position[p], p);
  }
  EXPECT_TRUE(fs::is_empty("."));
}

// One run is the order itself, whether its lines are read from the mapped
// file or (from a line of another form on) through the channel.
TEST(MergeJob, SingleRunGivesItsOwnOrder) {
  for (const char* odd : {"2,\"B#\"\n", "2,\"B#\"\r\n"}) {
    ScratchDirectory scratch;
    writeHostFile("ZXYXMX1.$$$", std::string("3,\"A*\"\r\n") + odd + "1,\"C#\"\r\n");
    MergeResults r = sortJob("3", "A", "C", 3, 1);
    mergeRunFiles(r, HeadOrdering::HeadTree);
    EXPECT_EQ(r.positionCounter, 3);
    EXPECT_EQ(r.order, (std::vector<int32_t>{0, 0, 2, 1})) << odd;
    EXPECT_EQ(r.position, (std::vector<int32_t>{0, 3, 2, 1})) << odd;
    EXPECT_TRUE(fs::is_empty(".")) << odd;
  }
}

// Keys holding double quotes are compared whole, read from the mapped file
// (run 1) or through the channel (run 2 from its line ended by a bare LF
// on), and the marker at the end of a quoted key is seen.
TEST(MergeJob, KeysHoldingQuotesMergeWhole) {
  for (const std::string option : {"1", "3"}) {
    ScratchDirectory scratch;
    const std::string included = option == "3" ? "#" : "";
    const std::string excluded = option == "3" ? "*" : "";
    writeHostFile("ZXYXMX1.$$$",
                  "1,\"AA##1001" + included + "\"\r\n3,\"ZZ\"B1003" + included + "\"\r\n");
    writeHostFile("ZXYXMX2.$$$", "2,\"\"M##1002" + included + "\"\n4,\"ZZ\"A1004" + excluded +
                                     "\"\r\n5,\"ZZZZ1005" + included + "\"\r\n");
    MergeResults r = sortJob(option, "A", "C", 5, 2);
    mergeRunFiles(r, HeadOrdering::HeadTree);
    EXPECT_EQ(r.positionCounter, 5);
    EXPECT_EQ(r.order, (std::vector<int32_t>{0, 2, 1, option == "3" ? 0 : 4, 3, 5})) << option;
    EXPECT_EQ(r.position, (std::vector<int32_t>{0, 2, 1, 4, 3, 5})) << option;
  }
}

TEST(MergeJob, SelectionMarksBecomeTheIncludeTable) {
  ScratchDirectory scratch;
  writeHostFile("ZXYXWORX.$$$", "#\r\n*\r\n#\r\n");
  MergeResults r;
  r.job.option = "2";
  r.included.assign(4, false);
  readSelectionMarks(r);
  EXPECT_EQ(r.included, (std::vector<bool>{false, true, false, true}));
  EXPECT_EQ(r.positionCounter, 4);
  EXPECT_FALSE(fs::exists("ZXYXWORX.$$$"));
}

// 70 runs are more channels than there are, and more runs than are read
// ahead by threads of their own: they are merged at once, a few of them read
// on from a line of another form (a bare LF) through a channel.
// The merged order is the one the full bubble sort of the heads gives, equal
// keys included; every work file is gone afterwards.
TEST(MergeJob, MoreRunsThanChannelsAreMergedAtOnce) {
  for (const char* option : {"1", "3"}) {
    ScratchDirectory scratch;
    std::mt19937 random(4);
    const int runs = 70;
    const int perRun = 30;
    std::vector<std::string> keys;
    for (int k = 0; k < runs * perRun; ++k)
      keys.push_back("K" + std::to_string(100 + random() % 40) + (k % 3 ? "#" : "-"));
    auto writeRuns = [&] {
      for (int run = 0; run < runs; ++run) {
        std::vector<int> members;
        for (int k = run; k < runs * perRun; k += runs) members.push_back(k);
        std::stable_sort(members.begin(), members.end(), [&](int a, int b) {
          return std::string(option) == "1" ? compareCollated(keys[a], keys[b]) > 0
                                            : compareText(keys[a], keys[b]) > 0;
        });
        std::string text;
        for (size_t m = 0; m < members.size(); ++m) {
          text += std::to_string(members[m] + 1) + ",\"" + keys[members[m]] + "\"" +
                  (run % 10 == 3 && m == 12 ? "\n" : "\r\n");
        }
        writeHostFile("ZXYXMX" + std::to_string(run + 1) + ".$$$", text);
      }
    };
    writeRuns();
    MergeResults bubble = sortJob(option, "D", "C", runs * perRun, runs);
    mergeRunFiles(bubble, HeadOrdering::FullBubbleSort);
    EXPECT_TRUE(fs::is_empty(".")) << option;
    writeRuns();
    MergeResults tree = sortJob(option, "D", "C", runs * perRun, runs);
    mergeRunFiles(tree, HeadOrdering::HeadTree);
    EXPECT_TRUE(fs::is_empty(".")) << option;
    ASSERT_EQ(tree.positionCounter, runs * perRun);
    EXPECT_EQ(tree.order, bubble.order) << option;
    EXPECT_EQ(tree.position, bubble.position) << option;
    for (int p = 2; p <= tree.positionCounter; ++p) {
      const std::string& before = keys[tree.order[p - 1] - 1];
      const std::string& after = keys[tree.order[p] - 1];
      ASSERT_GE(
          std::string(option) == "1" ? compareCollated(before, after) : compareText(before, after),
          0);
    }
  }
}

// A single run is taken as it stands, by the workers: the tables are those
// the merge of the full bubble sort leaves, excluded keys included, and the
// run is gone. A run with a line of another form (a bare LF) is merged after
// all, and one without lines is "EF" as before.
TEST(MergeJob, OneRunTakenAsTheMergeTakesIt) {
  std::mt19937 random(9);
  std::string many;
  for (int k = 0; k < 5000; ++k) {
    many += std::to_string(random() % 6000 + 1) + ",\"K" + std::to_string(random() % 50) +
            (k % 7 ? "#" : "*") + "\"\r\n";
  }
  std::string odd = many;
  odd.insert(odd.find("\r\n", odd.size() / 2), "\"");
  odd[odd.find("\r\n", odd.size() / 3)] = ' ';
  for (const std::string& run : {many, odd, std::string("7,\"A*\"\r\n")}) {
    MergeResults merged = sortJob("1", "A", "C", 6000, 1);
    MergeResults taken = sortJob("1", "A", "C", 6000, 1);
    merged.positionCounter = taken.positionCounter = 3;  // a counter that had begun
    {
      ScratchDirectory scratch;
      writeHostFile("ZXYXMX1.$$$", run);
      mergeRunFiles(merged, HeadOrdering::FullBubbleSort);
    }
    ScratchDirectory scratch;
    writeHostFile("ZXYXMX1.$$$", run);
    mergeRunFiles(taken, HeadOrdering::HeadTree);
    EXPECT_TRUE(fs::is_empty("."));
    EXPECT_EQ(taken.positionCounter, merged.positionCounter);
    EXPECT_EQ(taken.order, merged.order);
    EXPECT_EQ(taken.position, merged.position);
  }
  ScratchDirectory scratch;
  writeHostFile("ZXYXMX1.$$$", "");
  MergeResults empty = sortJob("1", "A", "C", 3, 1);
  EXPECT_EQ(errorCodeOf([&] { mergeRunFiles(empty, HeadOrdering::HeadTree); }), "EF");
}

// Only a run read through a channel holds one: when more than 20 runs need
// theirs, the one that finds none free is "NF".
TEST(MergeJob, MoreRunsOnChannelsThanChannelsIsAnError) {
  ScratchDirectory scratch;
  for (int run = 1; run <= 21; ++run)
    writeHostFile("ZXYXMX" + std::to_string(run) + ".$$$", std::to_string(run) + ",\"K\"\n");
  MergeResults r = sortJob("1", "A", "C", 21, 21);
  EXPECT_EQ(errorCodeOf([&] { mergeRunFiles(r, HeadOrdering::HeadTree); }), "NF");
  closeAllFiles();
}

// A run that has gone is an open error, one without lines the end of a file.
TEST(MergeJob, AMissingOrEmptyRunIsAnError) {
  struct Case {
    const char* firstRun;
    int runs;
    const char* code;
  };
  for (const Case& c : {Case{"1,\"A\"\r\n", 2, "OE"}, Case{"", 1, "EF"}}) {
    ScratchDirectory scratch;
    writeHostFile("ZXYXMX1.$$$", c.firstRun);
    MergeResults r = sortJob("1", "A", "C", c.runs, c.runs);
    EXPECT_EQ(errorCodeOf([&] { mergeRunFiles(r, HeadOrdering::HeadTree); }), c.code)
        << c.runs << " runs";
    closeAllFiles();
  }
}

// A merge that fails takes back the job's files, as a failed sort pass does.
TEST(MergeJob, AFailedMergeLeavesNoWorkFile) {
  ScratchDirectory scratch;
  writeHostFile("ZXYXUESX.$$$",
                "\"1\"\r\n2,\"A\",\"C\",\"\",\"N\"\r\n"
                "\"1\",\"IN.TXT\",\"\",2,1,\"OUT.TXT\",\"\",\"N\",0,\"A\",\"C\",\"S\",\"\",\"\"\r\n"
                "2,0,0\r\n");
  writeHostFile("ZXYXMX1.$$$", "1,\"A\"\r\n");  // run 2 has gone
  ErrorScreenNames names;
  EXPECT_EQ(errorCodeOf([&] { runKorvine3(names); }), "OE");
  EXPECT_FALSE(fs::exists("ZXYXMX1.$$$"));
  EXPECT_FALSE(fs::exists("ZXYXUESX.$$$"));
  EXPECT_EQ(freeChannel(), kChannelCount);
}

}  // namespace
}  // namespace korvinex::korvine3
