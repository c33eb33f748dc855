#include "select_sort/korvine3/output_stage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>
#include <string>

#include "common/errors.h"
#include "common/record_file.h"
#include "common/testing/scripted_console.h"
#include "common/testing/test_support.h"

namespace korvinex::korvine3 {
namespace {

namespace fs = std::filesystem;
using testing::errorCodeOf;
using testing::readHostFile;
using testing::ScratchDirectory;
using testing::ScriptedConsole;
using testing::writeHostFile;

// A sort of records 1..n of IN.TXT (and TWO.TXT) in the given order; 0 marks
// an excluded record at its position, whose record number the position table keeps.
MergeResults sortResults(const std::string& option, const std::vector<int32_t>& sorted,
                         const std::vector<bool>& excluded = {}) {
  MergeResults r;
  r.job.option = option;
  r.job.inputFile = "IN.TXT";
  r.job.outputFile = "OUT.TXT";
  r.job.recordCount = static_cast<int32_t>(sorted.size());
  r.order.assign(sorted.size() + 1, 0);
  r.position.assign(sorted.size() + 1, 0);
  for (size_t p = 1; p <= sorted.size(); ++p) {
    const int32_t record = sorted[p - 1];
    r.order[p] = excluded.empty() || !excluded[p - 1] ? record : 0;
    r.position[record] = static_cast<int32_t>(p);
  }
  r.positionCounter = static_cast<int32_t>(sorted.size());
  return r;
}

TEST(InputRecordsByNumber, LinesAsTheyStand) {
  ScratchDirectory scratch;
  writeHostFile("A.TXT", "one,1\r\ntwo,\"x\"\ntrailing   \r\n\r\nlast\r");
  writeHostFile("B.TXT",
                "B1   \r\nB2\r\n\r\n\x1a"
                "after end\r\n");
  writeHostFile("C.TXT", "C1\r\n\r\n\n\r");
  InputRecordsByNumber in;
  in.addFile("a.txt", false);
  in.addFile("B.TXT", true);  // the blank line at its end is no record
  in.addFile("C.TXT", false);
  ASSERT_EQ(in.count(), 8);
  EXPECT_EQ(in.record(1), "one,1");
  EXPECT_EQ(in.record(2), "two,\"x\"");
  EXPECT_EQ(in.record(3), "trailing   ");  // a variable file keeps its blanks
  EXPECT_EQ(in.record(4), "");
  EXPECT_EQ(in.record(5), "last");  // the CR of a line end without its LF
  EXPECT_EQ(in.record(6), "B1");    // fill of a fixed-length file dropped
  EXPECT_EQ(in.record(7), "B2");
  EXPECT_EQ(in.record(8), "C1");
}

// However few offset bits are kept, so that segments begin inside lines,
// at every line or not at all, every file gives the same records as with 32
// bits: long and short lines, an empty file, blank lines at a file's end.
TEST(InputRecordsByNumber, SameRecordsWhateverTheOffsetBits) {
  ScratchDirectory scratch;
  std::string many;
  for (int k = 0; k < 300; ++k) many += std::string(static_cast<size_t>(k * 7 % 90), 'm') + "\r\n";
  writeHostFile("A.TXT", many + "\r\n\r\n");
  writeHostFile("E.TXT", "");
  writeHostFile("B.TXT", "B1   \r\n" + std::string(5000, 'b') + "\r\nB3");
  writeHostFile("C.TXT", "\n\n" + many);
  auto records = [](int bits) {
    InputRecordsByNumber in(bits);
    in.addFile("A.TXT", false);
    in.addFile("E.TXT", false);
    in.addFile("B.TXT", true);
    in.addFile("C.TXT", false);
    std::vector<std::string> lines;
    for (int32_t k = 1; k <= in.count(); ++k) {
      in.prefetchRecord(k);
      lines.emplace_back(in.record(k));
    }
    return lines;
  };
  const std::vector<std::string> wide = records(32);
  ASSERT_EQ(wide.size(), 300u + 3 + 302);
  EXPECT_EQ(wide[300], "B1");
  EXPECT_EQ(wide[301], std::string(5000, 'b'));
  EXPECT_EQ(wide[302], "B3");
  EXPECT_EQ(wide[303], "");
  for (int bits : {1, 3, 4, 6, 12}) EXPECT_EQ(records(bits), wide) << bits;
}

TEST(InputRecordsByNumber, MissingFileIsOpenError) {
  ScratchDirectory scratch;
  InputRecordsByNumber in;
  EXPECT_EQ(errorCodeOf([&] { in.addFile("NONE.TXT", false); }), "OE");
}

TEST(OutputStage, SortOfTwoFilesInOrderTableOrder) {
  ScratchDirectory scratch;
  ScriptedConsole screen("", "KORVINE3");
  writeHostFile("IN.TXT", "C,3\r\nA,1\r\n");
  writeHostFile("TWO.TXT", "B,2\r\n");
  MergeResults r = sortResults("1", {2, 3, 1});
  r.job.mergeFile = "TWO.TXT";
  const OutputCounts counts = writeOutputFiles(r);
  EXPECT_EQ(counts.written, 3);
  EXPECT_EQ(readHostFile("OUT.TXT"), "A,1\r\nB,2\r\nC,3\r\n");
}

// Fixed-length output: every record filled to L-2 and ended by CR LF, so it
// can be read back by record number; the fill of a fixed-length input is
// dropped first.
TEST(OutputStage, FixedLengthOutputReadBackByRecordNumber) {
  ScratchDirectory scratch;
  ScriptedConsole screen("", "KORVINE3");
  writeHostFile("IN.TXT", "BB,2    \r\nA,1     \r\nCCC,3   \r\n");
  MergeResults r = sortResults("1", {2, 1, 3});
  r.job.inputForm = "R";
  r.job.outputRecordLength = 12;
  writeOutputFiles(r);
  EXPECT_EQ(readHostFile("OUT.TXT"), "A,1       \r\nBB,2      \r\nCCC,3     \r\n");
  openFile(5, "OUT.TXT", 12, 1);
  seekRecord(5, 3);
  EXPECT_EQ(readLine(5), "CCC,3     ");
  seekRecord(5, 1);
  EXPECT_EQ(readLine(5), "A,1       ");
  closeFile(5);
}

// A record too long for the fixed length is "ER"; neither output is left.
TEST(OutputStage, RecordTooLongRemovesTheOutput) {
  ScratchDirectory scratch;
  ScriptedConsole screen("", "KORVINE3");
  writeHostFile("IN.TXT", "A,1\r\nLONGER,2\r\n");
  writeHostFile("ZXYXUESX.$$$", "x\r\n");
  MergeResults r = sortResults("1", {1, 2});
  r.job.outputRecordLength = 6;
  r.job.rejectFile = "REJ.TXT";
  EXPECT_EQ(errorCodeOf([&] { writeOutputFiles(r); }), "ER");
  closeAllFiles();
  EXPECT_FALSE(fs::exists("OUT.TXT"));
  EXPECT_FALSE(fs::exists("REJ.TXT"));
  EXPECT_FALSE(fs::exists("ZXYXUESX.$$$"));
}

// The room left on a disk that fills up: writes beyond it fall short.
int64_t diskRoom = 0;
int64_t diskFullAtRoom(int fd, const char* data, size_t size, int64_t offset) {
  if (offset >= diskRoom) return -1;
  return pwrite(fd, data, std::min<int64_t>(static_cast<int64_t>(size), diskRoom - offset), offset);
}

// A disk that fills up while the output is written, also at its very last
// write: "DW", an old file of the name kept whole, neither a partial output
// nor the hand-off file left, and the count on the screen short of the whole.
TEST(OutputStage, FullDiskLeavesNoOutput) {
  std::string records;
  std::vector<int32_t> order;
  for (int k = 1; k <= 20000; ++k) {
    records += "record number " + std::to_string(k) + "\r\n";
    order.push_back(k);
  }
  const auto size = static_cast<int64_t>(records.size());
  for (int64_t room : {int64_t{65536}, size - 10}) {
    ScratchDirectory scratch;
    ScriptedConsole screen("", "KORVINE3");
    writeHostFile("IN.TXT", records);
    writeHostFile("OUT.TXT", "old\r\n");
    writeHostFile("ZXYXUESX.$$$", "x\r\n");
    diskRoom = room;
    setDiskWriteForTesting(diskFullAtRoom);
    EXPECT_EQ(errorCodeOf([&] { writeOutputFiles(sortResults("1", order)); }), "DW");
    setDiskWriteForTesting(nullptr);
    closeAllFiles();
    EXPECT_EQ(readHostFile("OUT.TXT"), "old\r\n") << room;
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(".")) left.insert(entry.path().filename());
    EXPECT_EQ(left, (std::set<std::string>{"IN.TXT", "OUT.TXT", "screen.log"})) << room;
    EXPECT_EQ(screen.row(14).find("20000"), std::string::npos) << screen.row(14);
  }
}

TEST(OutputStage, OutputOverAnInputIsRefused) {
  ScratchDirectory scratch;
  ScriptedConsole screen("", "KORVINE3");
  writeHostFile("IN.TXT", "A,1\r\n");
  MergeResults r = sortResults("1", {1});
  r.job.outputFile = "in.txt";
  EXPECT_THROW(writeOutputFiles(r), RuntimeError);
  EXPECT_EQ(readHostFile("IN.TXT"), "A,1\r\n");
}

// An output or rejected-records file that is an input file or the merge
// file, however its name is written, is "ME" before anything is written:
// the inputs stay as they were, and the job leaves no file of its own.
TEST(OutputStage, EitherOutputOverEitherInputIsRefused) {
  struct Case {
    std::string option;
    std::string output;
    std::string rejected;
  };
  const Case cases[] = {
      {"1", "OUT.TXT", "Two.Txt"},
      {"2", "TWO.TXT", ""},
      {"3", "OUT.TXT", "IN.TXT"},
  };
  for (const Case& c : cases) {
    ScratchDirectory scratch;
    ScriptedConsole screen("", "KORVINE3");
    writeHostFile("IN.TXT", "A,1\r\nB,2\r\n");
    writeHostFile("TWO.TXT", "C,3\r\n");
    writeHostFile("ZXYXUESX.$$$", "x\r\n");
    MergeResults r = sortResults(c.option, {3, 1, 2});
    r.included.assign(4, true);
    r.positionCounter = c.option == "2" ? 4 : 3;
    r.job.mergeFile = "TWO.TXT";
    r.job.outputFile = c.output;
    r.job.rejectFile = c.rejected;
    EXPECT_EQ(errorCodeOf([&] { writeOutputFiles(r); }), "ME") << c.output << " " << c.rejected;
    closeAllFiles();
    EXPECT_EQ(readHostFile("IN.TXT"), "A,1\r\nB,2\r\n");
    EXPECT_EQ(readHostFile("TWO.TXT"), "C,3\r\n");
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(".")) left.insert(entry.path().filename());
    EXPECT_EQ(left, (std::set<std::string>{"IN.TXT", "TWO.TXT", "screen.log"})) << c.output;
  }
}

// Option 3: excluded records go to the rejected file in sorted order.
TEST(OutputStage, SortAndSelectRejectsInSortedOrder) {
  ScratchDirectory scratch;
  ScriptedConsole screen("", "KORVINE3");
  writeHostFile("IN.TXT", "D\r\nB\r\nA\r\nC\r\n");
  MergeResults r = sortResults("3", {3, 2, 4, 1}, {false, true, false, true});
  r.job.rejectFile = "REJ.TXT";
  const OutputCounts counts = writeOutputFiles(r);
  EXPECT_EQ(readHostFile("OUT.TXT"), "A\r\nC\r\n");
  EXPECT_EQ(readHostFile("REJ.TXT"), "B\r\nD\r\n");
  EXPECT_EQ(counts.written, 2);
  EXPECT_EQ(counts.rejected, 2);
}

// Option 2: included records in input order, the others rejected in input order.
TEST(OutputStage, SelectionKeepsInputOrder) {
  ScratchDirectory scratch;
  ScriptedConsole screen("", "KORVINE3");
  writeHostFile("IN.TXT", "r1\r\nr2\r\nr3\r\nr4\r\n");
  MergeResults r;
  r.job.option = "2";
  r.job.inputFile = "IN.TXT";
  r.job.outputFile = "OUT.TXT";
  r.job.rejectFile = "REJ.TXT";
  r.job.recordCount = 4;
  r.included = {false, true, false, false, true};
  r.positionCounter = 5;
  const OutputCounts counts = writeOutputFiles(r);
  EXPECT_EQ(readHostFile("OUT.TXT"), "r1\r\nr4\r\n");
  EXPECT_EQ(readHostFile("REJ.TXT"), "r2\r\nr3\r\n");
  EXPECT_EQ(counts.rejected, 2);
}

// A selection streams its input files a window at a time: what it writes
// and rejects is what the sorted path, taking each record by its number from
// the same files, writes for the records in input order. Files with odd
// lines, a second file of fixed-length records, a file of many windows, and
// fewer marks than records; more marks than records is "EF".
TEST(OutputStage, StreamedSelectionWritesWhatTheIndexedPathWrites) {
  std::string many;
  for (int k = 1; k <= 400000; ++k)
    many += "R" + std::to_string(k) + std::string(k % 41, 'x') + "\r\n";
  struct Case {
    std::string input;
    std::string merge;
    int32_t fewerMarks;
  };
  const Case cases[] = {
      {"one,1\r\ntwo,\"x\"\ntrailing   \r\n\r\nlast\r", "", 0},
      {"A1\r\n\r\nA3\r\n\r\n\n",
       "B1   \r\nB2\r\n\r\n\x1a"
       "after end\r\n",
       0},
      {many, "B1   \r\nB2   \r\nB3", 0},
      {many, "", 1000},
  };
  std::mt19937 random(7);
  for (const Case& c : cases) {
    ScratchDirectory scratch;
    ScriptedConsole screen("", "KORVINE3");
    writeHostFile("IN.TXT", c.input);
    if (!c.merge.empty()) writeHostFile("TWO.TXT", c.merge);
    InputRecordsByNumber in;
    in.addFile("IN.TXT", false);
    if (!c.merge.empty()) in.addFile("TWO.TXT", true);
    const int32_t records = in.count();
    const int32_t marks = records - c.fewerMarks;

    MergeResults selection;
    selection.job.option = "2";
    selection.included.assign(static_cast<size_t>(records) + 1, false);
    MergeResults sorted = sortResults("3", {});
    sorted.order.assign(static_cast<size_t>(marks) + 1, 0);
    sorted.position.assign(static_cast<size_t>(marks) + 1, 0);
    for (int32_t k = 1; k <= marks; ++k) {
      const bool included = random() % 3 != 0;
      selection.included[static_cast<size_t>(k)] = included;
      sorted.order[static_cast<size_t>(k)] = included ? k : 0;
      sorted.position[static_cast<size_t>(k)] = k;
    }
    selection.positionCounter = marks + 1;
    sorted.positionCounter = marks;
    for (MergeResults* r : {&selection, &sorted}) {
      r->job.inputFile = "IN.TXT";
      r->job.mergeFile = c.merge.empty() ? "" : "TWO.TXT";
      r->job.mergeForm = "R";
      r->job.outputFile = "OUT.TXT";
      r->job.rejectFile = "REJ.TXT";
      r->job.recordCount = records;
    }
    const OutputCounts streamed = writeOutputFiles(selection);
    const std::string output = readHostFile("OUT.TXT");
    const std::string rejected = readHostFile("REJ.TXT");
    const OutputCounts indexed = writeOutputFiles(sorted);
    EXPECT_EQ(output, readHostFile("OUT.TXT")) << records;
    EXPECT_EQ(rejected, readHostFile("REJ.TXT")) << records;
    EXPECT_EQ(streamed.written, indexed.written);
    EXPECT_EQ(streamed.rejected, indexed.rejected);
    EXPECT_EQ(streamed.written + streamed.rejected, marks);

    selection.included.resize(static_cast<size_t>(records) + 2, true);
    selection.positionCounter = records + 2;
    EXPECT_EQ(errorCodeOf([&] { writeOutputFiles(selection); }), "EF");
    EXPECT_EQ(readHostFile("OUT.TXT"), output);  // the old output stays as it was
  }
}

// The stage ends with its summary, deletes the hand-off file and chains KORVINEX.
TEST(OutputStage, SummaryThenHandOffDeletedAndMainProgram) {
  ScratchDirectory scratch;
  fs::create_directories("bin");
  writeHostFile("bin/korvinex", "#!/bin/sh\n");
  chmod("bin/korvinex", 0755);
  setenv("KORVINEX_HOME", (scratch.path() + "/bin").c_str(), 1);
  ScriptedConsole screen("", "KORVINE3");
  writeHostFile("IN.TXT", "B\r\nA\r\n");
  writeHostFile("ZXYXUESX.$$$", "lines\r\n");
  MergeResults r = sortResults("3", {2, 1}, {false, true});
  r.job.runs = 1;
  r.job.comparisons = 5;
  r.job.exchanges = 2;
  try {
    runOutputStage(r);
  } catch (const ChainRequest& chain) {
    EXPECT_EQ(chain.program, "KORVINEX.EXE");
  }
  unsetenv("KORVINEX_HOME");
  EXPECT_FALSE(fs::exists("ZXYXUESX.$$$"));
  EXPECT_EQ(readHostFile("OUT.TXT"), "A\r\n");
  const std::string log = screen.log();
  for (const char* text :
       {"Records read ......... 2", "Records written ...... 1", "Records rejected ..... 1",
        "Sort runs ............ 1", "Comparisons .......... 5", "Exchanges ............ 2"}) {
    EXPECT_NE(log.find(text), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace korvinex::korvine3
