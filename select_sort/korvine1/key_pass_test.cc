// The key pass end to end in one process: a hand-off file and input files
// in a scratch directory, the pass run up to its chain, and the work files
// it leaves compared byte for byte.
#include "select_sort/korvine1/key_pass.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/errors.h"
#include "common/job_parameters.h"
#include "common/record_file.h"
#include "common/terminal.h"
#include "common/testing/scripted_console.h"
#include "select_sort/korvine1/start_up.h"

namespace korvinex::korvine1 {
namespace {

using korvinex::testing::readHostFile;
using korvinex::testing::ScriptedConsole;
using korvinex::testing::writeHostFile;

// Line 1 as KORVINEX writes it: texts quoted, numbers bare, unset items empty or 0.
std::string lineOne(const std::map<int, std::string>& values) {
  // The comma goes before every item but position 1, so an item the caller leaves out still takes
  // its place and the positions after it stay right. With {1,"2"} and {4,"4"} alone, items 2 and 3
  // still appear, empty or as 0.
  std::string line;
  for (const JobItemInfo& item : jobItemTable()) {
    const int k = item.position;
    auto it = values.find(k);
    std::string v = it == values.end() ? "" : it->second;
    if (k > 1) line += ',';
    if (item.type != JobItemType::Text) {
      line += v.empty() ? "0" : v;
    } else {
      line += '"' + v + '"';
    }
  }
  return line + "\r\n";
}

// Each last field tries another number: whole, fractional, negative and not a number at all. As a
// numeric key "abc" counts as 0.
const char* const kPeople =
    "Smith,John,250\r\n"
    "Jones,Mary,12.5\r\n"
    "Miller,Ann,-3\r\n"
    "Nash,Bob,abc\r\n";

// Each test builds its job in a scratch directory with an executable stub for each chain target.
// The stubs need no real body, since run() receives the chain as an exception.
class KeyPass : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory("bin");
    for (const char* program : {"korvinex", "korvine2", "korvine3"}) {
      std::string path = "bin/" + std::string(program);
      writeHostFile(path, "#!/bin/sh\n");
      chmod(path.c_str(), 0755);
    }
    setenv("KORVINEX_HOME", (scratch_.path() + "/bin").c_str(), 1);
    std::filesystem::create_directory("work");
    // Jobs name their work drive "W:" in item 32. This variable maps it to the work directory,
    // which is why the tests look for the key file under work/.
    setenv("KORVINEX_DRIVE_W", (scratch_.path() + "/work").c_str(), 1);
    keys("");
  }
  void TearDown() override {
    // A run ends by an exception, so files may still be open here. They are closed before the
    // screen goes.
    closeAllFiles();
    screen_.reset();
    unsetenv("KORVINEX_DRIVE_W");
  }

  // The keys of the dialogues that follow.
  void keys(const std::string& bytes) {
    // The old console is released first. Assigning the new one directly would build it while the
    // old one still existed.
    screen_.reset();
    screen_ = std::make_unique<ScriptedConsole>(bytes, "KORVINE1");
  }

  // Runs KORVINE1 on the job and returns the program it chains, or "error"
  // and the code it leaves for the error screen.
  std::string run(const std::map<int, std::string>& line1) {
    // The hand-off file is written anew for each run, because a pass either appends to it or
    // removes it. A test can therefore call run() several times.
    writeHostFile("ZXYXUESX.$$$", lineOne(line1));
    names_ = ErrorScreenNames{};
    try {
      runKorvine1(names_);
    } catch (const ChainRequest& chain) {
      return chain.program;
    } catch (const RuntimeError& e) {
      return "error " + e.code;
    }
    // Reached only if the program returns without throwing, which the pass must never do.
    ADD_FAILURE() << "no chain";
    return "";
  }

  korvinex::testing::ScratchDirectory scratch_;
  // runKorvine1 fills this through a reference, so the names are still there after an exception
  // has left the program.
  ErrorScreenNames names_;
  std::unique_ptr<ScriptedConsole> screen_;
};

// The items of a sort job on the people file.
std::map<int, std::string> sortJob(const std::string& option, const std::string& field,
                                   const std::string& basis, const std::string& order,
                                   const std::string& width, const std::string& qualifier) {
  // Item 4 is the record count over both input files and item 6 the number of fields per record. A
  // test that uses another file must replace both along with item 2, or the pass may stop at a
  // misaligned record or at one key too many.
  return {{1, option}, {2, "PEOPLE.TXT"}, {4, "4"},        {5, "16"},       {6, "3"},
          {7, field},  {8, basis},        {17, "OUT.TXT"}, {19, "N"},       {21, order},
          {22, width}, {30, "S"},         {32, "W:"},      {33, qualifier}, {40, "N"}};
}

TEST_F(KeyPass, SortKeysForEachKeyType) {
  struct Case {
    std::map<int, std::string> job;
    std::string keys;
  };
  // The key is cut to four characters, and the test compares field 1 with "M" over one character.
  // Miller therefore equals M and is not greater, which leaves Nash and Smith to be told apart
  // from the rest by their first letters.
  std::map<int, std::string> option3 = sortJob("3", "1", "C", "A", "4", "1");
  option3.insert({{9, "F"}, {10, "I"}, {11, "1"}, {12, "C"}, {13, "M"}, {14, "GT"}, {23, "1"}});
  // Character keys are put in upper case, filled with "#" and followed by 1000 plus the record
  // number when ascending, or 9999 minus it when descending: record 2 gives 1002 or 9997. Numeric
  // keys add a tie code of 10 plus the record number in their last digits. Record 3 turns -3 into
  // -3 + 0.0000000013 = -2.9999999987, and "abc" in record 4 is 0 plus the code 14, printed as
  // 1.4E-08.
  const std::vector<Case> cases = {
      {sortJob("1", "1", "C", "A", "8", "1"),
       "1,\"SMITH###1001\"\r\n2,\"JONES###1002\"\r\n3,\"MILLER##1003\"\r\n4,\"NASH####1004\"\r\n"},
      {sortJob("1", "2", "C", "D", "3", "2"),
       "1,\"JOH9998\"\r\n2,\"MAR9997\"\r\n3,\"ANN9996\"\r\n4,\"BOB9995\"\r\n"},
      // Numeric keys carry the tie code and no sequence number.
      {sortJob("1", "3", "N", "A", "0", "3"),
       "1,\"250.000000011\"\r\n2,\"12.5000000012\"\r\n3,\"-2.9999999987\"\r\n"
       "4,\"1.4E-08\"\r\n"},
      // Option 3 ends each key with the marker: only Nash is above M.
      {option3, "1,\"SMIT1001#\"\r\n2,\"JONE1002*\"\r\n3,\"MILL1003*\"\r\n4,\"NASH1004#\"\r\n"},
  };
  for (const Case& c : cases) {
    writeHostFile("PEOPLE.TXT", kPeople);
    EXPECT_EQ(run(c.job), "KORVINE2.EXE");
    EXPECT_EQ(readHostFile("work/ZXYXWORX.$$$"), c.keys);
  }
}

TEST_F(KeyPass, AppendsLinesTwoAndThree) {
  writeHostFile("PEOPLE.TXT", kPeople);
  std::map<int, std::string> job = sortJob("1", "1", "C", "A", "8", "1");
  job[18] = "REJ.TXT";
  job[20] = "40";
  std::string line1 = lineOne(job);
  run(job);
  EXPECT_EQ(readHostFile("ZXYXUESX.$$$"),
            line1 + "4,\"A\",\"C\",\"W:\",\"N\"\r\n" +
                "\"1\",\"PEOPLE.TXT\",\"\",4,16,\"OUT.TXT\",\"REJ.TXT\",\"N\",40,\"A\",\"C\","
                "\"S\",\"\",\"W:\"\r\n");
}

// An option 2 key file holds one marker line per record and no key text, so the marks can be read
// straight down against the four people.
TEST_F(KeyPass, SelectionMarksForOptionTwo) {
  auto selectJob = [](std::map<int, std::string> test) {
    std::map<int, std::string> job = {{1, "2"},   {2, "PEOPLE.TXT"}, {4, "4"},  {5, "16"},
                                      {6, "3"},   {17, "OUT.TXT"},   {19, "N"}, {30, "S"},
                                      {32, "W:"}, {40, "N"}};
    // merge moves over only the items the base job lacks and needs a map it can change, which is
    // why the test items are taken by value.
    job.merge(test);
    return job;
  };
  struct Case {
    std::map<int, std::string> test;
    std::string marks;
    std::string keyType;
  };
  // "E" in item 10 turns the marks of "I" around. The numeric case asks for more than 0, so -3 and
  // "abc", which counts as 0, both fail. The BT limits have a length each and are inclusive: Jones
  // cut to one character equals "J", and Miller cut to two equals "MI". CTANY ignores case, so Bob
  // matches "OB" and Ann matches "NN".
  const std::vector<Case> cases = {
      {{{9, "F"}, {10, "I"}, {11, "1"}, {7, "1"}, {12, "C"}, {13, "SMITH"}, {14, "EQ"}, {23, "5"}},
       "#\r\n*\r\n*\r\n*\r\n",
       "C"},
      {{{9, "F"}, {10, "E"}, {11, "1"}, {7, "1"}, {12, "C"}, {13, "SMITH"}, {14, "EQ"}, {23, "5"}},
       "*\r\n#\r\n#\r\n#\r\n",
       "C"},
      {{{9, "F"}, {10, "I"}, {11, "3"}, {7, "3"}, {12, "N"}, {14, "GT"}, {23, "1"}, {24, "0"}},
       "#\r\n#\r\n*\r\n*\r\n",
       "N"},
      {{{9, "F"},
        {10, "I"},
        {11, "1"},
        {7, "1"},
        {12, "C"},
        {14, "BT"},
        {16, "J"},
        {25, "1"},
        {15, "MI"},
        {26, "2"}},
       "*\r\n#\r\n#\r\n*\r\n",
       "C"},
      {{{9, "F"},
        {10, "I"},
        {11, "2"},
        {7, "2"},
        {12, "C"},
        {14, "CTANY"},
        {34, "2"},
        {35, "OB"},
        {36, "NN"}},
       "*\r\n*\r\n#\r\n#\r\n",
       "C"},
      {{{9, "R"}, {10, "E"}, {14, "RR"}, {27, "2"}, {28, "3"}}, "#\r\n*\r\n*\r\n#\r\n", "N"},
  };
  for (const Case& c : cases) {
    writeHostFile("PEOPLE.TXT", kPeople);
    EXPECT_EQ(run(selectJob(c.test)), "KORVINE3.EXE");
    EXPECT_EQ(readHostFile("work/ZXYXWORX.$$$"), c.marks) << c.test.at(14);
    std::string handOff = readHostFile("ZXYXUESX.$$$");
    EXPECT_NE(handOff.find("\r\n4,\"\",\"" + c.keyType + "\",\"W:\",\"N\"\r\n"), std::string::npos)
        << handOff;
  }
}

// Record numbers do not start again at the second file. The range 3 to 5 takes a3, b1 and b2, and
// in the sort b1 gets sequence number 1004 rather than 1001.
TEST_F(KeyPass, TwoFilesCountOnAcrossBoth) {
  writeHostFile("A.TXT", "a1\r\na2\r\na3\r\n");
  writeHostFile("B.TXT", "b1\r\nb2\r\nb3\r\nb4\r\n");
  std::map<int, std::string> job = {{1, "2"},  {2, "A.TXT"}, {3, "B.TXT"}, {4, "7"},
                                    {6, "1"},  {9, "R"},     {10, "I"},    {14, "RR"},
                                    {27, "3"}, {28, "5"},    {17, "O"},    {32, "W:"}};
  EXPECT_EQ(run(job), "KORVINE3.EXE");
  EXPECT_EQ(readHostFile("work/ZXYXWORX.$$$"), "*\r\n*\r\n#\r\n#\r\n#\r\n*\r\n*\r\n");

  writeHostFile("A.TXT", "a1\r\na2\r\na3\r\n");
  writeHostFile("B.TXT", "b1\r\nb2\r\nb3\r\nb4\r\n");
  job = sortJob("1", "1", "C", "A", "2", "1");
  job[2] = "A.TXT";
  job[3] = "B.TXT";
  job[4] = "7";
  job[6] = "1";
  EXPECT_EQ(run(job), "KORVINE2.EXE");
  EXPECT_EQ(readHostFile("work/ZXYXWORX.$$$"),
            "1,\"A11001\"\r\n2,\"A21002\"\r\n3,\"A31003\"\r\n4,\"B11004\"\r\n5,\"B21005\"\r\n"
            "6,\"B31006\"\r\n7,\"B41007\"\r\n");
}

// The key is the last name, then the date, then the ZIP code, each in its own width, then the
// sequence number. For record 1 that is PUBLI, 891225, 62704 and 1001. "Jr." after the comma is
// not taken for the last name, and blanks after the ZIP code do no harm.
TEST_F(KeyPass, LesserFieldsAndKeyForms) {
  writeHostFile("MAIL.TXT",
                "\"John Q. Public\",\"Springfield, IL 62704  \",25/12/89\r\n"
                "\"Mary Smith, Jr.\",\"Boston, MA 02101\",1/5/89\r\n");
  // The widths come from this file, as item 22 is 0: 5 for the main field, then field 3 with width
  // 6 and form "E", and field 2 with width 5 and form "Z". "E" reads the day first, so 25/12/89
  // becomes 891225.
  writeHostFile("work/MLTXSRTX.$$$", "2,5,3,6,2,5,\"E\",\"Z\"\r\n");
  std::map<int, std::string> job = sortJob("1", "1", "C", "A", "0", "L");
  job[2] = "MAIL.TXT";
  job[4] = "2";
  EXPECT_EQ(run(job), "KORVINE2.EXE");
  // The short date keeps its text (and its message names record 2).
  EXPECT_EQ(readHostFile("work/ZXYXWORX.$$$"),
            "1,\"PUBLI891225627041001\"\r\n2,\"SMITH1/5/89021011002\"\r\n");
  EXPECT_FALSE(std::filesystem::exists("work/MLTXSRTX.$$$"));
}

// A list of field values matches in any order and without regard to case, while a list of record
// numbers is followed by a pointer in file order and so works in full only when it ascends.
TEST_F(KeyPass, ValueListFromTheComparisonFile) {
  writeHostFile("PEOPLE.TXT", kPeople);
  writeHostFile("work/ZXYXCOMX.$$$", "\"nash\"\r\n\"Smith\"\r\n\"x\"\r\n");
  std::map<int, std::string> job = {{1, "2"},  {2, "PEOPLE.TXT"}, {4, "4"},  {6, "3"},  {7, "1"},
                                    {9, "F"},  {10, "I"},         {11, "1"}, {12, "C"}, {14, "LS"},
                                    {29, "F"}, {17, "O"},         {32, "W:"}};
  EXPECT_EQ(run(job), "KORVINE3.EXE");
  EXPECT_EQ(readHostFile("work/ZXYXWORX.$$$"), "#\r\n*\r\n*\r\n#\r\n");
  // The pass uses the list up, so the second half of the test has to write a new one.
  EXPECT_FALSE(std::filesystem::exists("work/ZXYXCOMX.$$$"));

  writeHostFile("PEOPLE.TXT", kPeople);
  writeHostFile("work/ZXYXCOMX.$$$", "\"3\"\r\n\"2\"\r\n\"4\"\r\n");
  job = {{1, "2"},  {2, "PEOPLE.TXT"}, {4, "4"},  {6, "3"},  {9, "R"},
         {10, "I"}, {14, "LS"},        {29, "R"}, {17, "O"}, {32, "W:"}};
  EXPECT_EQ(run(job), "KORVINE3.EXE");
  // The list 3, 2, 4: after 3 the pointer waits for 2, which never comes.
  EXPECT_EQ(readHostFile("work/ZXYXWORX.$$$"), "*\r\n*\r\n#\r\n*\r\n");
}

// Both kinds of stop share one screen. Only a bad record adds a number line, so the test also
// checks that the line is absent when the file merely holds more records than item 4 says.
TEST_F(KeyPass, MisalignedRecordsStopTheJob) {
  struct Case {
    std::string file;
    int32_t count;
    std::string numberLine;  // empty: the key-count stop, which names no record
  };
  const std::vector<Case> cases = {
      {"a,b,c\r\nd,e,f,g\r\nh,i,j\r\n", 3, "RECORD NUMBER 2"},  // extra comma
      {"a,b,c\r\nd,e\r\nf,g,h\r\n", 3, "RECORD NUMBER 2"},      // missing comma
      {"a,\"b,c\r\nd,e,f\r\n", 2, "RECORD NUMBER 1"},           // unbalanced quote
      {"a,b,c\r\nd,e,f\r\ng,h", 3, "RECORD NUMBER 3"},          // the file ends inside a record
      {"a,b,c\r\n\r\nd,e,f\r\n\r\n", 3, "RECORD NUMBER 2"},     // an empty line before a record
      {"a,b,c\r\nd,e,f\r\ng,h,i\r\n", 2, ""},                   // more keys than records
  };
  for (const Case& c : cases) {
    writeHostFile("IN.TXT", c.file);
    std::map<int, std::string> job = sortJob("1", "1", "C", "A", "3", "1");
    job[2] = "IN.TXT";
    job[4] = std::to_string(c.count);
    EXPECT_EQ(run(job), "KORVINEX.EXE") << c.file;
    std::string screen = screen_->screenText();
    EXPECT_NE(screen.find("# OF KEYS GREATER THAN # OF RECORDS."), std::string::npos) << screen;
    EXPECT_NE(screen.find("Please wait for main menu to re-appear"), std::string::npos);
    if (c.numberLine.empty()) {
      EXPECT_EQ(screen.find("RECORD NUMBER"), std::string::npos) << screen;
    } else {
      // The line end in the search text keeps "RECORD NUMBER 2" from also matching 20 or 21.
      EXPECT_NE(screen.find(c.numberLine + "\n"), std::string::npos) << screen;
    }
    EXPECT_FALSE(std::filesystem::exists("work/ZXYXWORX.$$$"));
    EXPECT_FALSE(std::filesystem::exists("ZXYXUESX.$$$"));
  }
}

// Fill blanks are not data, whether they follow a bare text or a closing quote: "Al   " gives AL##
// and not AL with blanks. The last record ends with the file, so this file is read record by
// record, and it still counts because it holds both its fields.
TEST_F(KeyPass, FixedLengthFillAndFilesWithoutALastLineEnd) {
  writeHostFile("FIX.TXT", "\"Lee\",Al   \r\n\"Ng\",\"Bo\"   \r\nKim,Cy");
  std::map<int, std::string> job = sortJob("1", "2", "C", "A", "4", "2");
  job[2] = "FIX.TXT";
  job[4] = "3";
  job[6] = "2";
  EXPECT_EQ(run(job), "KORVINE2.EXE");
  EXPECT_EQ(readHostFile("work/ZXYXWORX.$$$"),
            "1,\"AL##1001\"\r\n2,\"BO##1002\"\r\n3,\"CY##1003\"\r\n");
}

TEST_F(KeyPass, OptionEightDeletesTheHandOffAndGoesToMoveFields) {
  writeHostFile("PEOPLE.TXT", kPeople);
  // The move-fields answers: no changes, type 1, field 2 alone, character.
  keys("NN1\r2\r\rCN");
  EXPECT_EQ(run({{1, "8"}, {2, "PEOPLE.TXT"}, {6, "3"}, {17, "NEW.TXT"}}), "KORVINEX.EXE");
  EXPECT_FALSE(std::filesystem::exists("ZXYXUESX.$$$"));
  // Moved fields keep their upper and lower case, unlike key text, and are written quoted.
  EXPECT_EQ(readHostFile("NEW.TXT"), "\"John\"\r\n\"Mary\"\r\n\"Ann\"\r\n\"Bob\"\r\n");
}

// 32767 is the largest signed 16-bit number, so both the range test and the key numbers must cross
// it without wrapping.
TEST_F(KeyPass, RecordNumbersGoPast32767) {
  std::string file;
  for (int i = 1; i <= 40000; ++i) file += std::to_string(i) + "\r\n";
  std::map<int, std::string> job = {{1, "2"},      {2, "MANY.TXT"}, {4, "40000"}, {6, "1"},
                                    {9, "R"},      {10, "I"},       {14, "RR"},   {27, "32766"},
                                    {28, "32769"}, {17, "O"},       {32, "W:"}};
  writeHostFile("MANY.TXT", file);
  EXPECT_EQ(run(job), "KORVINE3.EXE");
  std::string marks = readHostFile("work/ZXYXWORX.$$$");
  // Each mark line is three bytes, the marker and its line end, so record r starts at byte (r - 1)
  // * 3. The slice from 32764 * 3 therefore begins with record 32765, one before the range, and
  // ends with 32770, one after it.
  ASSERT_EQ(marks.size(), 40000u * 3);
  EXPECT_EQ(marks.substr(32764 * 3, 6 * 3),
            "*\r\n#\r\n#\r\n#\r\n#\r\n*\r\n");  // records 32765..32770

  writeHostFile("MANY.TXT", file);
  job = sortJob("1", "1", "N", "A", "0", "1");
  job[2] = "MANY.TXT";
  job[4] = "40000";
  job[6] = "1";
  EXPECT_EQ(run(job), "KORVINE2.EXE");
  std::string keys = readHostFile("work/ZXYXWORX.$$$");
  // Key numbers count on past 32767; the tie code sits in the 11th and 12th
  // significant digits of the 5-digit numbers.
  EXPECT_NE(keys.find("\r\n32768,\"32768.00000"), std::string::npos);
  EXPECT_NE(keys.find("\r\n40000,\"40000.00000"), std::string::npos);
}

// What a pass leaves: its outcome, work files, screen log and last screen.
struct PassResult {
  // A work file that a stop removed leaves its text empty here, so the comparison also notices
  // when only one way of reading kept a file.
  std::string outcome, keys, handOff, log, screen;
  bool operator==(const PassResult&) const = default;
};

// A plain file read in blocks by the workers gives exactly the key file, the
// hand-off lines, the screen log and the last screen of the pass record by
// record: messages, the count, every stop and the error in record order,
// over several rounds of blocks and two files.
TEST_F(KeyPass, BlocksOfRecordsEqualRecordByRecord) {
  // Makes four-field lines that differ in the ways a reader could trip over: a comma inside
  // quotes, blanks after every fifth line and a bare line feed after every third. Names repeat
  // 10007 records apart. Every 4001st line from record 5 on has a date too short to convert, so
  // messages arise far apart in the file.
  auto records = [](int count, int from, auto&& odd) {
    std::string file;
    for (int k = from; k < from + count; ++k) {
      std::string date = k % 4001 == 5 ? "1/5/89" : "12/25/" + std::to_string(10 + k % 90);
      std::string line = "\"Name " + std::to_string(k * 7919 % 10007) + ", Jr.\",Ab" +
                         std::to_string(k % 13) + "," + date + "," + std::to_string(k % 997) +
                         ".5" + (k % 5 == 0 ? "   " : "");
      file += odd(k, line) + (k % 3 ? "\r\n" : "\n");
    }
    return file;
  };
  auto plain = [](int, const std::string& line) { return line; };
  std::map<int, std::string> sort = sortJob("1", "1", "C", "A", "0", "L");
  sort[2] = "BIG.TXT";
  sort[3] = "MORE.TXT";
  sort[4] = "40200";
  sort[6] = "4";
  std::map<int, std::string> numeric = sort;
  numeric[7] = "4";
  numeric[8] = "N";
  numeric[21] = "D";
  std::map<int, std::string> select = sort;
  // insert never replaces an item already present, so the option in item 1 is assigned separately
  // below. Compared over three characters, Ab10 to Ab12 equal "AB1" and are not greater; only Ab2
  // to Ab9 are, and "E" leaves those out.
  select.insert({{9, "F"}, {10, "E"}, {11, "2"}, {12, "C"}, {13, "AB1"}, {14, "GT"}, {23, "3"}});
  select[1] = "3";
  std::map<int, std::string> marks = select;
  marks[1] = "2";
  std::map<int, std::string> fewer = sort;
  // The first file uses up 40000 of the 40100, so the stop comes at the 101st record of the
  // second.
  fewer[4] = "40100";  // one key too many in the second file
  struct Case {
    std::string name;
    std::map<int, std::string> job;
    std::function<std::string(int, const std::string&)> odd;
    bool moreEndsWithoutLineEnd = false;  // the second file is read record by record
  };
  // The odd lines lie at records 17000 to 31000, well inside the first file, so many good records
  // come before them. The CR case still has the four fields the job expects, which leaves the CR
  // itself as its only oddity.
  const std::vector<Case> cases = {
      {"lesser fields", sort, plain},
      {"numeric", numeric, plain},
      {"sort and select", select, plain},
      {"selection marks", marks, plain},
      {"too many keys", fewer, plain},
      {"second file record by record", sort, plain, true},
      {"misaligned", sort,
       [](int k, const std::string& line) { return k == 23456 ? line + ",x" : line; }},
      {"blank line", sort,
       [](int k, const std::string& line) { return k == 30001 ? "\r\n" + line : line; }},
      {"CR in a line", sort,
       [](int k, const std::string& line) { return k == 31000 ? "a\rb,c,d,e" : line; }},
      {"line too long", sort,
       [](int k, const std::string& line) {
         return k == 17000 ? line + std::string(kMaxTextLength, ' ') : line;
       }},
  };
  for (const Case& c : cases) {
    PassResult results[2];
    for (KeyPassReading how : {KeyPassReading::InBlocks, KeyPassReading::RecordByRecord}) {
      writeHostFile("BIG.TXT", records(40000, 1, c.odd));
      std::string more = records(200, 40001, c.odd);
      // Record 40200 is divisible by 3 and so ends in a line feed alone. Dropping one character
      // removes the whole line end and leaves no stray CR.
      if (c.moreEndsWithoutLineEnd) more.pop_back();
      writeHostFile("MORE.TXT", more);
      // A pass deletes this file, so each of the two ways needs its own copy.
      writeHostFile("work/MLTXSRTX.$$$", "1,9,3,8,2,4,\"D\",\"\"\r\n");
      std::filesystem::remove("pass.log");
      screen_.reset();
      screen_ = std::make_unique<ScriptedConsole>(
          "", ScriptedConsole::Options{
                  .program = "KORVINE1", .screenLog = "pass.log", .logAttributes = true});
      setKeyPassReading(how);
      PassResult& r = results[how == KeyPassReading::InBlocks ? 0 : 1];
      r.outcome = run(c.job);
      // The setting belongs to no object and outlasts the run, so it is put back before anything
      // else can use it.
      setKeyPassReading(KeyPassReading::InBlocks);
      closeAllFiles();
      Console& con = screen_->console();
      con.terminal().snapshot(con.model(), SnapshotReason::End);
      // The cursor position is joined to the text, so two screens that look alike but leave the
      // cursor in different places still count as different.
      r.screen = screen_->screenText() + std::to_string(con.cursorRow()) + "," +
                 std::to_string(con.cursorColumn());
      r.log = screen_->log();
      if (std::filesystem::exists("work/ZXYXWORX.$$$")) r.keys = readHostFile("work/ZXYXWORX.$$$");
      if (std::filesystem::exists("ZXYXUESX.$$$")) r.handOff = readHostFile("ZXYXUESX.$$$");
      // Otherwise a run that wrote no key file could pick up the one left by the run before. The
      // hand-off file needs no such care, as run() writes it afresh.
      std::filesystem::remove("work/ZXYXWORX.$$$");
    }
    // The outcome is also compared by itself, so that a failure shows the two programs or error
    // codes and not just that something differs.
    EXPECT_EQ(results[0].outcome, results[1].outcome) << c.name;
    EXPECT_TRUE(results[0] == results[1]) << c.name << "\n"
                                          << results[0].screen << "\n"
                                          << results[1].screen;
    // A finished sort pauses on its messages (a stop clears them first).
    if (results[0].outcome == "KORVINE2.EXE") {
      // Two equal logs could both lack the messages, so this makes sure that the first short date,
      // in record 5, was really reported.
      EXPECT_NE(results[0].log.find("INVALID DATE FORMAT IN INPUT RECORD 5\n"), std::string::npos)
          << c.name;
    }
  }
}

TEST_F(KeyPass, FullDiskLeavesNoHalfWrittenKeyFile) {
  std::string file;
  for (int i = 0; i < 500; ++i) file += "Name" + std::to_string(i) + ",x,1\r\n";
  writeHostFile("IN.TXT", file);
  std::map<int, std::string> job = sortJob("1", "1", "C", "A", "8", "1");
  job[2] = "IN.TXT";
  job[4] = "500";
  // Set only after the input file is on disk, and taken back right after the run, since the hook
  // would otherwise stay in force for later tests.
  setDiskWriteForTesting(testing::writeRefusedDiskFull);
  const std::string outcome = run(job);
  setDiskWriteForTesting(nullptr);
  EXPECT_EQ(outcome, "error DW");
  EXPECT_FALSE(std::filesystem::exists("work/ZXYXWORX.$$$"));
  EXPECT_FALSE(std::filesystem::exists("ZXYXUESX.$$$"));
  // The names for the error screen outlive the removed hand-off file: the input, no second file,
  // the output and no fourth name.
  EXPECT_EQ(names_, (ErrorScreenNames{"IN.TXT", "", "OUT.TXT", ""}));
}

// With option 8 the output file itself is what gets written, so that file, not a key work file,
// must be gone after the failure.
TEST_F(KeyPass, FullDiskLeavesNoHalfWrittenMovedFile) {
  std::string file;
  for (int i = 0; i < 500; ++i) file += "Name" + std::to_string(i) + ",x,1\r\n";
  writeHostFile("IN.TXT", file);
  // No changes, type 1, field 1 alone, character, no record numbers.
  keys("NN1\r1\r\rCN");
  setDiskWriteForTesting(testing::writeRefusedDiskFull);
  const std::string outcome = run({{1, "8"}, {2, "IN.TXT"}, {6, "3"}, {17, "NEW.TXT"}});
  setDiskWriteForTesting(nullptr);
  EXPECT_EQ(outcome, "error DW");
  EXPECT_FALSE(std::filesystem::exists("NEW.TXT"));
}

}  // namespace
}  // namespace korvinex::korvine1
