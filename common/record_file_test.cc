#include "common/record_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/number_text.h"
#include "common/record.h"
#include "common/testing/test_support.h"

namespace korvinex {
namespace {

using korvinex::testing::errorCodeOf;
using korvinex::testing::readHostFile;
using korvinex::testing::ScratchDirectory;
using korvinex::testing::writeHostFile;

class RecordFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int channel = 1; channel <= kChannelCount; ++channel) clearEndHandler(channel);
    setLastErrorCode("");
  }
  void TearDown() override {
    setDiskWriteForTesting(nullptr);
    setDiskOpenForTesting(nullptr);
    setSequentialBufferFloorForTesting(SIZE_MAX);
    setFixedLengthBufferFloorForTesting(SIZE_MAX);
    try {
      closeAllFiles();
    } catch (const RuntimeError&) {
    }
  }
  ScratchDirectory scratch_;
};

// The code of the RuntimeError the call throws, "" if none; the code is the
// channel layer's last error code too.
std::string errorOf(const std::function<void()>& call) {
  const std::string code = errorCodeOf(call);
  if (!code.empty()) {
    EXPECT_EQ(lastErrorCode(), code);
  }
  return code;
}

// Every character item of BYTES read through an end handler, with UNITS buffer units.
std::vector<std::string> allItems(const std::string& bytes, int units = 10) {
  writeHostFile("IN.DAT", bytes);
  setEndHandler(1);
  openFile(1, "IN.DAT", 0, units);
  std::vector<std::string> items;
  try {
    for (;;) items.push_back(readItem(1));
  } catch (const EndOfFile& end) {
    EXPECT_EQ(end.channel, 1);
  }
  closeFile(1);
  return items;
}

std::vector<std::string> allLines(const std::string& bytes, int units = 10) {
  writeHostFile("IN.DAT", bytes);
  setEndHandler(1);
  openFile(1, "IN.DAT", 0, units);
  std::vector<std::string> lines;
  try {
    for (;;) lines.push_back(readLine(1));
  } catch (const EndOfFile&) {
  }
  closeFile(1);
  return lines;
}

using Strings = std::vector<std::string>;

// --- Writing -----------------------------------------------------------------

TEST_F(RecordFileTest, WriteItemsGivesExactBytes) {
  struct Case {
    std::vector<Item> items;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {{std::string("A,B"), std::string(""), 0}, "\"A,B\",\"\",0\r\n"},
      {{std::string("1"), std::string("DATA.TXT"), 250}, "\"1\",\"DATA.TXT\",250\r\n"},
      {{-5, 2.5, 0.25, 1e12}, "-5,2.5,0.25,1E12\r\n"},
      {{std::string(" spaced  "), 2147483647, -2147483647 - 1},
       "\" spaced  \",2147483647,-2147483648\r\n"},
      {{}, "\r\n"},
  };
  for (const Case& c : cases) {
    createFile(1, "OUT.DAT", 0, 1);
    writeItems(1, c.items);
    closeFile(1);
    EXPECT_EQ(readHostFile("OUT.DAT"), c.bytes);
  }
}

TEST_F(RecordFileTest, RealItemsAreWrittenAsNumberText) {
  // Amounts, whole numbers, the edges of the plain-decimal range and values
  // with more digits than the free format keeps.
  std::vector<double> values = {0.01,
                                0.0099999,
                                0.05,
                                1e12 - 1,
                                1e12,
                                999999999999.5,
                                123456789012.4,
                                1234567890123.0,
                                -0.25,
                                1e-3,
                                1.5e20,
                                2.0 / 3,
                                -7.0,
                                0.1 + 0.2,
                                100.0,
                                5e-324,
                                1.7976931348623157e308};
  uint64_t state = 12345;
  for (int i = 0; i < 3000; ++i) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    int64_t cents = static_cast<int64_t>(state >> 33) % 100000000 - 50000000;
    values.push_back(static_cast<double>(cents) / 100);
    values.push_back(static_cast<double>(state >> 11) * 0x1p-53 * std::pow(10.0, i % 30 - 15));
  }
  std::string expected;
  createFile(1, "OUT.DAT", 0, 10);
  for (double value : values) {
    writeItems(1, {value});
    expected += numberText(value) + "\r\n";
  }
  closeFile(1);
  EXPECT_EQ(readHostFile("OUT.DAT"), expected);
}

TEST_F(RecordFileTest, WriteFormattedLineAndRaw) {
  createFile(1, "OUT.DAT", 0, 1);
  writeFormatted(1, "&", {std::string("SMITH,JOHN,\"12 Oak St, Apt 4\",42")});
  writeFormatted(1, "&\\,&", {std::string("7"), std::string("a,b")});
  writeFormatted(1, "!/  /", {std::string("xyz"), std::string("abcdef")});
  writeLine(1, "plain");
  writeRaw(1, "no end");
  closeFile(1);
  EXPECT_EQ(readHostFile("OUT.DAT"),
            "SMITH,JOHN,\"12 Oak St, Apt 4\",42\r\n7,a,b\r\nxabcd\r\nplain\r\nno end");
}

TEST_F(RecordFileTest, ManyLinesThroughASmallBuffer) {
  setSequentialBufferFloorForTesting(0);
  std::string expected;
  createFile(1, "OUT.DAT", 0, 1);
  for (int i = 0; i < 500; ++i) {
    std::string text(static_cast<size_t>(i % 300), static_cast<char>('a' + i % 26));
    writeItems(1, {text, i});
    expected += "\"" + text + "\"," + std::to_string(i) + "\r\n";
  }
  closeFile(1);
  EXPECT_EQ(readHostFile("OUT.DAT"), expected);
}

TEST_F(RecordFileTest, RecordLineRule) {
  Record record = {"SMITH", "JOHN", "12 Oak St, Apt 4", "42"};
  EXPECT_EQ(assembleRecordLine(record, LastFieldType::Numeric),
            "SMITH,JOHN,\"12 Oak St, Apt 4\",42");
  EXPECT_EQ(assembleRecordLine(record, LastFieldType::Character),
            "SMITH,JOHN,\"12 Oak St, Apt 4\",\"42\"");
  EXPECT_EQ(assembleRecordLine({"a;b", "", ""}, LastFieldType::Character), "\"a;b\",,\"\"");
  EXPECT_EQ(assembleRecordLine({"only"}, LastFieldType::Numeric), "only");
}

// --- Reading items and lines ---------------------------------------------------

TEST_F(RecordFileTest, ReadItemsFromExactBytes) {
  struct Case {
    std::string bytes;
    Strings items;
  };
  const std::vector<Case> cases = {
      {"\"A,B\",\"\",0\r\n", {"A,B", "", "0"}},
      {"ab, \"cd\",ef\r\n", {"ab", " \"cd\"", "ef"}},
      {"\"x\"yz,w\r\n", {"x", "w"}},
      {"a,b,\r\n", {"a", "b", ""}},
      {"\r\n", {""}},
      {"\r\n\r\n", {"", ""}},
      {"", {}},
      {"\x1a", {}},
      // Records with an extra comma shift the fields after them.
      {"a,b,c\r\nd,x,e,f\r\ng,h,i\r\n", {"a", "b", "c", "d", "x", "e", "f", "g", "h", "i"}},
      // A bare LF ends an item as CR does.
      {"a,b\nc,d\n", {"a", "b", "c", "d"}},
      {"\"q\nr\",s\n", {"q", "r\"", "s"}},
      // A last item without a line end is delivered.
      {"a,b", {"a", "b"}},
      {"a,b,", {"a", "b", ""}},
      {"\"open", {"open"}},
      {"\"x\"yz", {"x"}},
      // A lone CR ends the item and takes nothing after it.
      {"a\rb\r", {"a", "b"}},
      // Ctrl-Z ends the data wherever it stands.
      {"a,b\x1a"
       "c,d\r\n",
       {"a", "b"}},
      {"a,\x1a", {"a", ""}},
      {"\"un,balanced\r\nx\r\n", {"un,balanced", "x"}},
      {std::string("n\0l,\xff\x80\r\n", 8), {std::string("n\0l", 3), "\xff\x80"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(allItems(c.bytes), c.items) << ::testing::PrintToString(c.bytes);
  }
}

TEST_F(RecordFileTest, ItemsAcrossBufferBoundaries) {
  // Values of every length around the 128-byte unit, quoted and bare, with
  // CR LF, bare LF and CR split across loads: a one-unit buffer must read
  // what the largest one reads.
  setSequentialBufferFloorForTesting(0);
  std::string bytes;
  Strings expected;
  for (int i = 0; i < 400; ++i) {
    std::string value(static_cast<size_t>(100 + i % 70), static_cast<char>('A' + i % 26));
    bool quoted = i % 3 == 0;
    bytes += quoted ? "\"" + value + ",\"tail" : value;
    expected.push_back(quoted ? value + "," : value);
    const char* ends[] = {",", "\r\n", "\n", "\r"};
    bytes += ends[i % 4];
  }
  EXPECT_EQ(allItems(bytes, 1), expected);
  EXPECT_EQ(allItems(bytes, 128), expected);
}

TEST_F(RecordFileTest, NumericItems) {
  writeHostFile("IN.DAT", "- 1 2,\"5\",12.9,100000,-2147483648\r\n1.5, 2 5 ,1E3,\"7\",\n9");
  openFile(1, "IN.DAT", 0, 1);
  EXPECT_EQ(readIntegerItem(1), -12);
  EXPECT_EQ(readIntegerItem(1), 0);
  EXPECT_EQ(readIntegerItem(1), 12);
  EXPECT_EQ(readIntegerItem(1), 100000);
  EXPECT_EQ(readIntegerItem(1), -2147483647 - 1);
  EXPECT_DOUBLE_EQ(readRealItem(1), 1.5);
  EXPECT_DOUBLE_EQ(readRealItem(1), 25);
  EXPECT_DOUBLE_EQ(readRealItem(1), 1000);
  EXPECT_DOUBLE_EQ(readRealItem(1), 0);
  EXPECT_DOUBLE_EQ(readRealItem(1), 0);  // empty item before the bare LF
  EXPECT_EQ(readIntegerItem(1), 9);      // no line end: still delivered
  EXPECT_EQ(errorOf([] { readIntegerItem(1); }), "EF");
}

TEST_F(RecordFileTest, NumericItemKeepsFiftyCharacters) {
  writeHostFile("IN.DAT", "0." + std::string(60, '1') + "9,5\r\n");
  openFile(1, "IN.DAT", 0, 1);
  EXPECT_NEAR(readRealItem(1), 0.111111111111111, 1e-14);
  EXPECT_EQ(readIntegerItem(1), 5);
}

TEST_F(RecordFileTest, ReadLinesFromExactBytes) {
  struct Case {
    std::string bytes;
    Strings lines;
  };
  const std::vector<Case> cases = {
      {"abc\r\ndef\r\n", {"abc", "def"}},
      {"a,\"b\",c\r\n", {"a,\"b\",c"}},
      {"abc\ndef", {"abc", "def"}},
      {"\r\n\r\n", {"", ""}},
      {"a\rb\r\n", {"a\rb"}},
      {"last\r", {"last"}},
      {"x\x1ajunk\r\n", {"x"}},
      {"\x1a\r\n", {}},
      {"", {}},
  };
  setSequentialBufferFloorForTesting(0);
  for (const Case& c : cases) {
    EXPECT_EQ(allLines(c.bytes), c.lines) << ::testing::PrintToString(c.bytes);
    EXPECT_EQ(allLines(c.bytes, 1), c.lines) << ::testing::PrintToString(c.bytes);
  }
}

TEST_F(RecordFileTest, ItemsThenRestOfLine) {
  writeHostFile("IN.DAT", "a,b,c\r\nd\r\n");
  openFile(1, "IN.DAT", 0, 1);
  EXPECT_EQ(readItem(1), "a");
  EXPECT_EQ(readLine(1), "b,c");
  EXPECT_EQ(readItem(1), "d");
}

TEST_F(RecordFileTest, ReadByteSeesPastCtrlZ) {
  writeHostFile("IN.DAT",
                "ab\x1a"
                "cd");
  openFile(1, "IN.DAT", 0, 1);
  EXPECT_EQ(readItem(1), "ab");
  EXPECT_EQ(errorOf([] { readItem(1); }), "EF");
  std::vector<int> bytes;
  for (int i = 0; i < 3; ++i) bytes.push_back(readByte(1));
  EXPECT_EQ(bytes, (std::vector<int>{26, 'c', 'd'}));
  EXPECT_EQ(errorOf([] { readByte(1); }), "EF");
}

TEST_F(RecordFileTest, ValuesOverTheTextLimit) {
  std::string longest(kMaxTextLength, 'x');
  writeHostFile("IN.DAT", longest + "\r\n" + longest + "y\r\n");
  openFile(1, "IN.DAT", 0, 128);
  EXPECT_EQ(readItem(1), longest);
  EXPECT_EQ(errorOf([] { readItem(1); }), "OM");
  closeFile(1);
  openFile(1, "IN.DAT", 0, 128);
  EXPECT_EQ(readLine(1), longest);
  EXPECT_EQ(errorOf([] { readLine(1); }), "OM");
  createFile(2, "OUT.DAT", 0, 1);
  EXPECT_EQ(errorOf([&] { writeItems(2, {longest + "y"}); }), "OM");
  EXPECT_EQ(errorOf([&] { writeLine(2, longest + "y"); }), "OM");
  writeLine(2, longest);
  closeFile(2);
  EXPECT_EQ(readHostFile("OUT.DAT"), longest + "\r\n");
}

// --- End of file -----------------------------------------------------------------

TEST_F(RecordFileTest, EndWithAndWithoutHandler) {
  writeHostFile("IN.DAT", "a\r\n");
  openFile(1, "IN.DAT", 0, 1);
  EXPECT_EQ(readItem(1), "a");
  EXPECT_EQ(errorOf([] { readItem(1); }), "EF");
  setEndHandler(1);
  EXPECT_THROW(readItem(1), EndOfFile);
  EXPECT_THROW(readLine(1), EndOfFile);  // the end is met again and again
  std::string value = "old";
  EXPECT_THROW(readItem(1, value), EndOfFile);
  EXPECT_EQ(value, "");
  closeFile(1);  // clears the handler
  openFile(1, "IN.DAT", 0, 1);
  readItem(1);
  EXPECT_EQ(errorOf([] { readItem(1); }), "EF");
}

TEST_F(RecordFileTest, FailedOpenGoesToHandler) {
  EXPECT_EQ(errorOf([] { openFile(1, "MISSING.DAT", 0, 1); }), "OE");
  setEndHandler(1);
  EXPECT_THROW(openFile(1, "MISSING.DAT", 0, 1), EndOfFile);
  EXPECT_THROW(openFile(1, "MISSING.DAT", 0, 1), EndOfFile);  // survives the failure
  EXPECT_FALSE(channelOpen(1));
  EXPECT_EQ(errorOf([] { createFile(1, "NODIR\\X.DAT", 0, 1); }), "ME");
}

TEST_F(RecordFileTest, AppendAfterReadingToTheEnd) {
  struct Case {
    std::string bytes;
    std::string after;
  };
  const std::vector<Case> cases = {
      {"a\r\n", "a\r\n\"b\"\r\n"},
      {"a\r\n\x1a", "a\r\n\"b\"\r\n"},
      // What lay after the Ctrl-Z would come back as records.
      {"a\r\n\x1ajunk\r\n", "a\r\n\"b\"\r\n"},
      // A last line without its end gets one before the new line.
      {"a,c", "a,c\r\n\"b\"\r\n"},
      {"a\r", "a\r\n\"b\"\r\n"},
      {"", "\"b\"\r\n"},
  };
  for (const Case& c : cases) {
    writeHostFile("IN.DAT", c.bytes);
    setEndHandler(1);
    openFile(1, "IN.DAT", 0, 1);
    try {
      for (;;) readItem(1);
    } catch (const EndOfFile&) {
    }
    writeItems(1, {std::string("b")});
    closeFile(1);
    EXPECT_EQ(readHostFile("IN.DAT"), c.after) << ::testing::PrintToString(c.bytes);
  }
}

TEST_F(RecordFileTest, AppendWhereTheDataEndsBeforeTheEndIsMet) {
  struct Case {
    std::string bytes;
    int items;
    std::string after;
  };
  const std::vector<Case> cases = {
      {"a,b\r\n", 2, "a,b\r\n\"x\"\r\n"},
      {"a,b", 2, "a,b\r\n\"x\"\r\n"},
      {"a,b\r\n\x1ajunk", 2, "a,b\r\n\"x\"\r\n"},
  };
  for (const Case& c : cases) {
    writeHostFile("IN.DAT", c.bytes);
    openFile(1, "IN.DAT", 0, 1);
    for (int i = 0; i < c.items; ++i) readItem(1);
    writeItems(1, {std::string("x")});
    closeFile(1);
    EXPECT_EQ(readHostFile("IN.DAT"), c.after) << ::testing::PrintToString(c.bytes);
  }
}

TEST_F(RecordFileTest, SeekAppend) {
  std::string lines;
  for (int i = 0; i < 40; ++i) lines += "line " + std::to_string(i) + "\r\n";
  const std::vector<std::string> starts = {lines, lines + "\x1a", "", "x\r\n\x1a\x1a"};
  for (const std::string& start : starts) {
    writeHostFile("IN.DAT", start);
    openFile(1, "IN.DAT", 0, 1);
    EXPECT_EQ(seekAppend(1), 0);
    writeLine(1, "new");
    closeFile(1);
    std::string data = start.substr(0, start.find('\x1a'));
    EXPECT_EQ(readHostFile("IN.DAT"), data + "new\r\n");
  }
}

std::string repeated(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Blank lines and Ctrl-Z bytes after the last record give way to an
// appended record, in a file positioned by seekAppend and in a fixed-length
// file (records of 2 characters) read to its end; with nothing written the
// file stays as it was.
TEST_F(RecordFileTest, AppendAfterTheLastRecord) {
  struct Case {
    std::string bytes;
    std::string after;  // with "new" appended
    bool fixedToo;
  };
  const std::vector<Case> cases = {
      {"ab\r\n", "ab\r\nnew\r\n", true},
      {"ab\r\n\r\n\r\n", "ab\r\nnew\r\n", true},
      {"ab\r\n\r\n\r\n\x1a", "ab\r\nnew\r\n", true},
      {"ab\n\n", "ab\nnew\r\n", false},
      {"ab\r\n\n\r\n\x1a\x1a", "ab\r\nnew\r\n", false},
      {"ab", "ab\r\nnew\r\n", false},
      // Ctrl-Z bytes after the last record, however many, also in place of
      // its line end: the new record is where every reader finds it.
      {"ab\x1a", "ab\r\nnew\r\n", true},
      {"ab\r\x1a", "ab\r\nnew\r\n", true},
      {"ab\r\n" + std::string(200, '\x1a'), "ab\r\nnew\r\n", true},
      {"ab\r\n" + repeated("\x1a\r\n", 100), "ab\r\nnew\r\n", false},
      {std::string(300, '\x1a'), "new\r\n", false},
      {"\r\n" + std::string(200, '\x1a'), "\r\nnew\r\n", false},
      // A blank is no line end: that line is a record.
      {"ab\r\n \r\n", "ab\r\n \r\nnew\r\n", false},
      // Nothing but line ends: no record to follow.
      {"\r\n\r\n", "\r\n\r\nnew\r\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    for (bool fixed : {false, true}) {
      if (fixed && !c.fixedToo) continue;
      writeHostFile("IN.DAT", c.bytes);
      if (fixed) {
        openFile(1, "IN.DAT", 4, 1);
        setEndHandler(1);
        try {
          for (;;) readLine(1);
        } catch (const EndOfFile&) {
        }
      } else {
        openFile(1, "IN.DAT", 0, 1);
        ASSERT_EQ(seekAppend(1), 0);
      }
      appendAfterLastRecord(1);
      writeRaw(1, "new\r\n");
      closeFile(1);
      EXPECT_EQ(readHostFile("IN.DAT"), c.after) << fixed;
    }
    writeHostFile("IN.DAT", c.bytes);
    openFile(1, "IN.DAT", 0, 1);
    seekAppend(1);
    appendAfterLastRecord(1);
    closeFile(1);
    EXPECT_EQ(readHostFile("IN.DAT"), c.bytes);
  }
}

TEST_F(RecordFileTest, WritingIntoTheMiddleIsRefused) {
  writeHostFile("IN.DAT", "a,b\r\nc\r\n");
  openFile(1, "IN.DAT", 0, 1);
  readItem(1);
  EXPECT_EQ(errorOf([] { writeItems(1, {std::string("x")}); }), "WR");
  closeFile(1);
  EXPECT_EQ(readHostFile("IN.DAT"), "a,b\r\nc\r\n");
  // Written before any read, an opened file is overwritten from its start.
  openFile(1, "IN.DAT", 0, 1);
  writeLine(1, "z");
  closeFile(1);
  EXPECT_EQ(readHostFile("IN.DAT"), "z\r\n\r\nc\r\n");
}

// --- Fixed-length files ----------------------------------------------------------

TEST_F(RecordFileTest, FixedLengthTwelve) {
  createFile(1, "FIX.DAT", 12, 1);
  seekRecord(1, 3);
  writeFormatted(1, "&", {std::string("ABC")});
  seekRecord(1, 1);
  writeLine(1, "0123456789");
  EXPECT_EQ(errorOf([] { writeLine(1, "0123456789A"); }), "ER");
  writeItems(1, {std::string("q"), 5});  // follows record 1
  seekRecord(1, 3);
  EXPECT_EQ(readLine(1), "ABC       ");
  closeFile(1);
  EXPECT_EQ(readHostFile("FIX.DAT"), "0123456789\r\n\"q\",5     \r\nABC       \r\n");
}

TEST_F(RecordFileTest, FixedLengthReads) {
  writeHostFile("FIX.DAT", "ab,cd     \r\nef,\"g\"xx  \r\nhi\njk     \r\nlmn");
  setEndHandler(1);
  openFile(1, "FIX.DAT", 12, 1);
  EXPECT_EQ(readItem(1), "ab");
  EXPECT_EQ(readItem(1), "cd     ");
  EXPECT_EQ(readItem(1), "ef");  // successive reads go on from there
  EXPECT_EQ(readItem(1), "g");
  EXPECT_EQ(errorOf([] { readItem(1); }), "RE");  // the bare LF in record 3
  seekRecord(1, 2);
  EXPECT_EQ(readLine(1), "ef,\"g\"xx  ");
  EXPECT_EQ(readLine(1), "hi\njk     ");
  EXPECT_EQ(readLine(1), "lmn");  // cut short by the end: delivered as far as it goes
  EXPECT_THROW(readLine(1), EndOfFile);
  seekRecord(1, 2);
  std::string bytes;
  for (int i = 0; i < 12; ++i) bytes += static_cast<char>(readByte(1));
  EXPECT_EQ(bytes, "ef,\"g\"xx  \r\n");
  seekRecord(1, 9);
  EXPECT_THROW(readLine(1), EndOfFile);
  closeFile(1);

  // An item that runs past the end of its record.
  writeHostFile("FIX.DAT", "abcdefghij\r\n");
  openFile(1, "FIX.DAT", 6, 1);
  EXPECT_EQ(errorOf([] { readItem(1); }), "RE");
}

// readLineView gives exactly the lines readLine gives, where a record lies in
// the buffer, across a buffer's end, at a Ctrl-Z and at a record cut short.
TEST_F(RecordFileTest, LineViewsAreTheLinesReadLineGives) {
  setFixedLengthBufferFloorForTesting(0);
  const std::vector<std::pair<std::string, int32_t>> files = {
      {"abcdefgh\r\nijklmnop\r\nqrstuvwx\r\n", 10},
      {"ab\x1a"
       "defgh\r\nijklmnop\r\n",
       10},                         // a Ctrl-Z inside a record
      {"abcdefgh\r\nijkl", 10},     // the last record cut short
      {"a,b\r\nc\r\n\r\nlast", 0},  // a sequential file
  };
  for (const auto& [bytes, length] : files) {
    for (int units : {1, 2, 128}) {
      SCOPED_TRACE(bytes + " in " + std::to_string(units) + " units");
      std::string content;
      for (int copy = 0; copy < 40; ++copy) content += bytes.substr(0, bytes.find('\x1a'));
      content += bytes;  // so that records run across the ends of buffers
      writeHostFile("IN.DAT", content);
      auto read = [&](bool view) {
        std::vector<std::string> lines;
        setEndHandler(1);
        openFile(1, "IN.DAT", length, units);
        try {
          for (;;) lines.push_back(view ? std::string(readLineView(1)) : readLine(1));
        } catch (const EndOfFile&) {
        }
        closeFile(1);
        return lines;
      };
      EXPECT_EQ(read(true), read(false));
    }
  }
}

// A fixed-length file of many units reads the same through its large buffer
// as through the exact units it asked for: the lines, their views and the
// items, across the ends of either buffer, at a Ctrl-Z, a stray line end and
// a last record cut short.
TEST_F(RecordFileTest, FixedLengthFileReadsTheSameThroughTheLargeBuffer) {
  constexpr int32_t kLength = 118;
  std::string record(kLength - 2, ' ');
  record.replace(0, 23, "Lisa Harris,4624 Way,42");
  std::string records;
  for (int k = 0; k < 5000; ++k) records += record + "\r\n";
  std::string strayLineEnd = records;
  strayLineEnd[1000 * kLength + 5] = '\n';
  std::string ctrlZ = records;
  ctrlZ[(300000 / kLength) * kLength + 7] = '\x1a';
  const std::vector<std::string> files = {records, strayLineEnd, ctrlZ, records + "abc,de"};
  enum class Read { Lines, Views, Items };
  for (const std::string& content : files) {
    writeHostFile("IN.DAT", content);
    for (Read how : {Read::Lines, Read::Views, Read::Items}) {
      auto read = [&](size_t floor) {
        setFixedLengthBufferFloorForTesting(floor);
        std::vector<std::string> values;
        setEndHandler(1);
        openFile(1, "IN.DAT", kLength, 128);
        try {
          for (;;) {
            if (how == Read::Lines) values.push_back(readLine(1));
            if (how == Read::Views) values.emplace_back(readLineView(1));
            if (how == Read::Items) values.push_back(readItem(1));
          }
        } catch (const EndOfFile&) {
        } catch (const RuntimeError&) {
          values.push_back("error " + lastErrorCode());
        }
        closeFile(1);
        return values;
      };
      const std::vector<std::string> exact = read(0);
      EXPECT_GT(exact.size(), 1000u);
      EXPECT_EQ(read(SIZE_MAX), exact) << static_cast<int>(how);
    }
  }
}

TEST_F(RecordFileTest, AppendToFixedLengthAfterReadingToTheEnd) {
  struct Case {
    std::string bytes;
    std::string after;
  };
  const std::vector<Case> cases = {
      {"one \r\ntwo \r\n", "one \r\ntwo \r\n3   \r\n"},
      // The new record lands on the grid: the last one gets its line end,
      // a trailing Ctrl-Z is overwritten.
      {"one \r\ntwo ", "one \r\ntwo \r\n3   \r\n"},
      {"one \r\ntwo \r\n\x1a", "one \r\ntwo \r\n3   \r\n"},
  };
  for (const Case& c : cases) {
    writeHostFile("FIX.DAT", c.bytes);
    setEndHandler(1);
    openFile(1, "FIX.DAT", 6, 1);
    seekRecord(1, 1);
    try {
      for (;;) readLine(1);
    } catch (const EndOfFile&) {
    }
    writeLine(1, "3");
    closeFile(1);
    EXPECT_EQ(readHostFile("FIX.DAT"), c.after) << ::testing::PrintToString(c.bytes);
  }
}

// --- The channel table and its codes ------------------------------------------------

TEST_F(RecordFileTest, ChannelCodes) {
  writeHostFile("IN.DAT", "a\r\n");
  struct Case {
    std::function<void()> call;
    std::string code;
  };
  const std::vector<Case> cases = {
      {[] { openFile(0, "IN.DAT", 0, 1); }, "NF"},
      {[] { openFile(21, "IN.DAT", 0, 1); }, "NF"},
      {[] { readItem(-1); }, "NF"},
      {[] { readItem(5); }, "FU"},
      {[] { writeLine(5, "x"); }, "FU"},
      {[] { openFile(2, "IN.DAT", 0, 0); }, "BN"},
      {[] { openFile(2, "IN.DAT", 0, 129); }, "BN"},
      {[] {
         openFile(2, "IN.DAT", 0, 1);
         createFile(2, "OTHER.DAT", 0, 1);
       },
       "DF"},
      {[] { closeFile(3); }, "CU"},
      {[] { deleteFile(3); }, "DU"},
      {[] { seekRecord(2, 1); }, "RU"},
      {[] {
         openFile(4, "IN.DAT", 12, 2);
         seekRecord(4, 1);
       },
       "RB"},
      {[] {
         openFile(6, "IN.DAT", 12, 1);
         seekRecord(6, 0);
       },
       "IR"},
      {[] { openFile(7, "IN.DAT", kMaxRecordLength + 1, 1); }, "OM"},
      {[] { createFile(8, "", 0, 1); }, "ME"},
      {[] { openFile(8, "", 0, 1); }, "OE"},
  };
  for (const Case& c : cases) EXPECT_EQ(errorOf(c.call), c.code);
}

TEST_F(RecordFileTest, ChannelsAndFiles) {
  EXPECT_EQ(freeChannel(), 20);
  createFile(20, "A.DAT", 0, 1);
  EXPECT_EQ(freeChannel(), 19);
  EXPECT_TRUE(channelOpen(20));
  writeLine(20, "x");
  deleteFile(20);
  EXPECT_FALSE(channelOpen(20));
  EXPECT_EQ(access("A.DAT", F_OK), -1);

  // createFile empties an existing file and reuses a name that differs in case.
  writeHostFile("CUST.DAT", "old data\r\n");
  createFile(1, "cust.dat", 0, 1);
  writeLine(1, "new");
  closeFile(1);
  EXPECT_EQ(readHostFile("CUST.DAT"), "new\r\n");
  EXPECT_EQ(access("cust.dat", F_OK), -1);
  openFile(1, "Cust.Dat", 0, 1);
  EXPECT_EQ(readLine(1), "new");
  closeFile(1);

  removeFile("CUST.dat");
  EXPECT_EQ(access("CUST.DAT", F_OK), -1);
  removeFile("CUST.DAT");  // absent: nothing happens
}

TEST_F(RecordFileTest, FileSizeKb) {
  writeHostFile("ONE.DAT", "x");
  writeHostFile("K.DAT", std::string(1024, 'x'));
  writeHostFile("K1.DAT", std::string(1025, 'x'));
  writeHostFile("EMPTY.DAT", "");
  writeHostFile("other.txt", std::string(3000, 'x'));
  EXPECT_EQ(fileSizeKb("ONE.DAT"), 1);
  EXPECT_EQ(fileSizeKb("k.dat"), 1);
  EXPECT_EQ(fileSizeKb("K1.DAT"), 2);
  EXPECT_EQ(fileSizeKb("EMPTY.DAT"), 0);
  EXPECT_EQ(fileSizeKb("MISSING.DAT"), 0);
  EXPECT_EQ(fileSizeKb("*.DAT"), 3);   // 2050 bytes together
  EXPECT_EQ(fileSizeKb("K?.DAT"), 3);  // "?" at the end also takes nothing
  EXPECT_EQ(fileSizeKb("*.*"), 5);
}

// --- Error paths: a full disk ------------------------------------------------------

int64_t freeBytes = 0;
int64_t fullDisk(int fd, const char* data, size_t size, int64_t offset) {
  if (freeBytes <= 0) {
    errno = ENOSPC;
    return -1;
  }
  size_t n = std::min<size_t>(size, static_cast<size_t>(freeBytes));
  freeBytes -= static_cast<int64_t>(n);
  return ::pwrite(fd, data, n, offset);
}

TEST_F(RecordFileTest, FullDiskIsReportedEvenWithAnEndHandler) {
  // While the buffer fills.
  setDiskWriteForTesting(fullDisk);
  setSequentialBufferFloorForTesting(0);
  freeBytes = 100;
  setEndHandler(1);
  createFile(1, "OUT.DAT", 0, 1);
  std::string code;
  for (int i = 0; i < 10 && code.empty(); ++i) {
    code = errorOf([] { writeLine(1, std::string(50, 'x')); });
  }
  EXPECT_EQ(code, "DW");
  closeFile(1);
  EXPECT_FALSE(channelOpen(1));

  // At the close of a file appended to after reading it to its end.
  setDiskWriteForTesting(nullptr);
  writeHostFile("IN.DAT", "a\r\n");
  setEndHandler(2);
  openFile(2, "IN.DAT", 0, 10);
  EXPECT_THROW(for (;;) readItem(2), EndOfFile);
  writeLine(2, "more");
  setDiskWriteForTesting(fullDisk);
  freeBytes = 3;
  EXPECT_EQ(errorOf([] { closeFile(2); }), "DW");
  EXPECT_FALSE(channelOpen(2));

  // And from closeAllFiles, after which every channel is free.
  freeBytes = 0;
  createFile(3, "A.DAT", 0, 1);
  createFile(4, "B.DAT", 0, 1);
  writeLine(3, "x");
  EXPECT_EQ(errorOf([] { closeAllFiles(); }), "DW");
  EXPECT_FALSE(channelOpen(3));
  EXPECT_FALSE(channelOpen(4));
}

// A line written through is on the disk at once; a full disk cuts an added
// line off again, so the file ends with its last whole line.
TEST_F(RecordFileTest, ALineWrittenThroughIsWholeOrGone) {
  setSequentialBufferFloorForTesting(0);
  createFile(1, "NEW.DAT", 0, 1);
  writeLineThrough(1, "first");
  EXPECT_EQ(readHostFile("NEW.DAT"), "first\r\n");
  writeLineThrough(1, "second");
  setDiskWriteForTesting(fullDisk);
  freeBytes = 3;
  EXPECT_EQ(errorOf([] { writeLineThrough(1, "third"); }), "DW");
  EXPECT_EQ(readHostFile("NEW.DAT"), "first\r\nsecond\r\n");
  setDiskWriteForTesting(nullptr);
  writeLineThrough(1, "again");
  closeFile(1);
  EXPECT_EQ(readHostFile("NEW.DAT"), "first\r\nsecond\r\nagain\r\n");

  // An append after a last line without its end: that line is as it was.
  writeHostFile("OLD.DAT", "a\r\nb");
  openFile(1, "OLD.DAT", 0, 1);
  ASSERT_EQ(seekAppend(1), 0);
  setDiskWriteForTesting(fullDisk);
  freeBytes = 4;
  EXPECT_EQ(errorOf([] { writeLineThrough(1, "c"); }), "DW");
  EXPECT_EQ(readHostFile("OLD.DAT"), "a\r\nb");
  closeQuietly(1);

  // A record rewritten in place is never cut off.
  setDiskWriteForTesting(nullptr);
  writeHostFile("FIX.DAT", "one \r\ntwo \r\n");
  openFile(1, "FIX.DAT", 6, 1);
  seekRecord(1, 1);
  setDiskWriteForTesting(fullDisk);
  freeBytes = 2;
  EXPECT_EQ(errorOf([] { writeLineThrough(1, "xyz"); }), "DW");
  setDiskWriteForTesting(nullptr);
  closeQuietly(1);
  EXPECT_EQ(readHostFile("FIX.DAT"), "xye \r\ntwo \r\n");
}

// --- Outputs that replace a file only when complete -----------------------------

// The names in the scratch folder, sorted.
std::vector<std::string> folderNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Every way an output can end but its own close leaves the old file whole
// and no temporary file behind; only closeFile puts the output in place.
TEST_F(RecordFileTest, AnOutputTakesItsNameOnlyWhenClosed) {
  const std::vector<std::pair<const char*, std::function<void()>>> ends = {
      {"deleteFile", [] { deleteFile(1); }},
      {"closeAllFiles", [] { closeAllFiles(); }},
      {"abandonOutputs", [] { abandonOutputs(); }},
      {"signal", [] { removeUnfinishedOutputsForSignal(); }},
  };
  for (const auto& [how, end] : ends) {
    SCOPED_TRACE(how);
    writeHostFile("OUT.DAT", "old\r\n");
    createOutputFile(1, "out.dat", 0, 1);
    writeLine(1, "new");
    EXPECT_EQ(readHostFile("OUT.DAT"), "old\r\n");
    EXPECT_EQ(folderNames().size(), 2u);  // the temporary file beside it
    end();
    if (channelOpen(1)) closeQuietly(1);  // after the signal form, which only unlinks
    EXPECT_EQ(readHostFile("OUT.DAT"), "old\r\n");
    EXPECT_EQ(folderNames(), std::vector<std::string>{"OUT.DAT"});
  }
  // A name typed in another case replaces the file that is there.
  createOutputFile(1, "out.dat", 0, 1);
  writeLine(1, "new");
  closeFile(1);
  EXPECT_EQ(readHostFile("OUT.DAT"), "new\r\n");
  EXPECT_EQ(folderNames(), std::vector<std::string>{"OUT.DAT"});
}

TEST_F(RecordFileTest, AFullDiskAtTheLastWriteKeepsTheOldOutput) {
  writeHostFile("OUT.DAT", "old\r\n");
  chmod("OUT.DAT", 0640);
  createOutputFile(1, "OUT.DAT", 0, 1);
  writeLine(1, std::string(100, 'x'));
  setDiskWriteForTesting(fullDisk);
  freeBytes = 50;
  EXPECT_EQ(errorOf([] { closeFile(1); }), "DW");
  EXPECT_FALSE(channelOpen(1));
  EXPECT_EQ(readHostFile("OUT.DAT"), "old\r\n");
  EXPECT_EQ(folderNames(), std::vector<std::string>{"OUT.DAT"});
  // Replaced, the file keeps its mode.
  setDiskWriteForTesting(nullptr);
  createOutputFile(1, "OUT.DAT", 0, 1);
  writeLine(1, "new");
  closeFile(1);
  struct stat st;
  ASSERT_EQ(stat("OUT.DAT", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// Records typed one by one: the output takes its name at once and the
// records after it go straight into the file.
TEST_F(RecordFileTest, ACommittedOutputIsWrittenInPlace) {
  writeHostFile("NEW.DAT", "old\r\n");
  createOutputFile(1, "NEW.DAT", 0, 1);
  writeLine(1, "first");
  commitOutputFile(1);
  EXPECT_EQ(readHostFile("NEW.DAT"), "first\r\n");
  writeLine(1, "second");
  closeAllFiles();
  EXPECT_EQ(readHostFile("NEW.DAT"), "first\r\nsecond\r\n");
  EXPECT_EQ(folderNames(), std::vector<std::string>{"NEW.DAT"});
}

TEST_F(RecordFileTest, AnOutputNeedsAWritableDataFileOrNone) {
  writeHostFile("RO.DAT", "old\r\n");
  chmod("RO.DAT", 0444);
  if (access("RO.DAT", W_OK) != 0) {  // not so for the superuser
    EXPECT_EQ(errorOf([] { createOutputFile(1, "RO.DAT", 0, 1); }), "ME");
  }
  std::filesystem::create_directory("DIR");
  EXPECT_EQ(errorOf([] { createOutputFile(1, "DIR", 0, 1); }), "ME");
  EXPECT_EQ(errorOf([] { createOutputFile(1, "NODIR\\X.DAT", 0, 1); }), "ME");
  EXPECT_FALSE(isDataFileOrAbsent("DIR"));
  EXPECT_TRUE(isDataFileOrAbsent("RO.DAT"));
  EXPECT_TRUE(isDataFileOrAbsent("MISSING.DAT"));
  EXPECT_EQ(folderNames(), (std::vector<std::string>{"DIR", "RO.DAT"}));
}

// A device under a name is never created over or truncated, as output or work
// file: "ME", and the device stays.
TEST_F(RecordFileTest, ADeviceIsNoFileToCreate) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  setenv("KORVINEX_DRIVE_Z", "/dev", 1);
  EXPECT_EQ(errorOf([] { createFile(1, "Z:FULL", 0, 1); }), "ME");
  EXPECT_EQ(errorOf([] { createOutputFile(1, "Z:FULL", 0, 1); }), "ME");
  EXPECT_FALSE(channelOpen(1));
  removeFile("Z:FULL");
  unsetenv("KORVINEX_DRIVE_Z");
  EXPECT_EQ(access("/dev/full", F_OK), 0);
}

// A work file is made anew under its name: what stands there is never
// written through. A symbolic link (to a file, or to none yet), a pipe or a
// folder is refused with "ME" naming it and left as it was; an old regular
// file is replaced, so a second link to it keeps the old bytes.
TEST_F(RecordFileTest, AWorkFileIsNeverWrittenThroughWhatStandsUnderItsName) {
  writeHostFile("VICTIM.TXT", "precious\r\n");
  ASSERT_EQ(::symlink("VICTIM.TXT", "LINK.$$$"), 0);
  ASSERT_EQ(::symlink("NEW.TXT", "DANGLING.$$$"), 0);
  ASSERT_EQ(::mkfifo("PIPE.$$$", 0600), 0);
  std::filesystem::create_directory("FOLDER.$$$");
  for (const char* name : {"LINK.$$$", "link.$$$", "DANGLING.$$$", "PIPE.$$$", "FOLDER.$$$"}) {
    try {
      createFile(1, name, 0, 1);
      ADD_FAILURE() << name << " created";
      closeFile(1);
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code, "ME") << name;
      EXPECT_EQ(error.name, name);
    }
    EXPECT_FALSE(channelOpen(1)) << name;
  }
  EXPECT_EQ(readHostFile("VICTIM.TXT"), "precious\r\n");
  EXPECT_EQ(access("NEW.TXT", F_OK), -1);
  struct stat st;
  ASSERT_EQ(::lstat("LINK.$$$", &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(::lstat("PIPE.$$$", &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));

  writeHostFile("OLD.$$$", "old\r\n");
  ASSERT_EQ(::link("OLD.$$$", "OTHER.TXT"), 0);
  createFile(1, "old.$$$", 0, 1);
  writeLine(1, "new");
  closeFile(1);
  EXPECT_EQ(readHostFile("OLD.$$$"), "new\r\n");
  EXPECT_EQ(readHostFile("OTHER.TXT"), "old\r\n");
  EXPECT_EQ(access("old.$$$", F_OK), -1);
}

// --- Error paths: a file that may only be read -----------------------------------

constexpr const char* kReadOnlyData = "a,b\r\n";

// What the user can do with a file the system will not let them write: read
// it as sequential and as fixed-length records, and get "DW" for every write,
// the file unchanged. RO.DAT holds kReadOnlyData. Returns the first thing that
// went wrong, or "": it also runs in a child process, where EXPECT cannot.
std::string readOnlyFileChecks() {
  try {
    setEndHandler(1);
    openFile(1, "RO.DAT", 0, 10);
    if (readItem(1) != "a" || readItem(1) != "b") return "items not read";
    try {
      readItem(1);
      return "no end met";
    } catch (const EndOfFile&) {
    }
    // At the end a write would append: refused, with the handler registered.
    if (errorCodeOf([] { writeLine(1, "more"); }) != "DW") return "append not refused";
    if (errorCodeOf([] { writeItems(1, {std::string("x")}); }) != "DW") return "items not refused";
    if (errorCodeOf([] { writeRaw(1, "x"); }) != "DW") return "raw bytes not refused";
    closeFile(1);

    openFile(2, "RO.DAT", 5, 1);
    seekRecord(2, 1);
    if (readLine(2) != "a,b") return "record not read";
    seekRecord(2, 1);
    if (errorCodeOf([] { writeLine(2, "x,y"); }) != "DW") return "record update not refused";
    closeFile(2);
  } catch (const RuntimeError& error) {
    return "error " + error.code;
  } catch (const EndOfFile&) {
    return "end of file met";
  }
  if (readHostFile("RO.DAT") != kReadOnlyData) return "file changed";
  return "";
}

int refuseEverything(const char* /*path*/, int /*flags*/) {
  errno = EACCES;
  return -1;
}

// The read-only fallback as the file system refuses a write permission.
TEST_F(RecordFileTest, FileThatMayOnlyBeReadIsOpenedForReading) {
  writeHostFile("RO.DAT", kReadOnlyData);
  setDiskOpenForTesting(korvinex::testing::openRefusingWrites);
  EXPECT_EQ(readOnlyFileChecks(), "");
  // A file that cannot be read either stays a failed open.
  setDiskOpenForTesting(refuseEverything);
  EXPECT_EQ(errorOf([] { openFile(3, "RO.DAT", 0, 1); }), "OE");
  setEndHandler(3);
  EXPECT_THROW(openFile(3, "RO.DAT", 0, 1), EndOfFile);
  EXPECT_FALSE(channelOpen(3));
  // A later open of a writable file on the same channel writes again.
  setDiskOpenForTesting(nullptr);
  openFile(1, "RO.DAT", 0, 1);
  seekAppend(1);
  writeLine(1, "c");
  closeFile(1);
  EXPECT_EQ(readHostFile("RO.DAT"), std::string(kReadOnlyData) + "c\r\n");
}

// The same with a real refusal: a file without write permission, or for the
// superuser, whom permissions do not stop, a read-only mount of the folder
// (in a child process with its own mount table).
TEST_F(RecordFileTest, RealReadOnlyFile) {
  writeHostFile("RO.DAT", kReadOnlyData);
  if (geteuid() != 0) {
    chmod("RO.DAT", 0444);
    EXPECT_EQ(readOnlyFileChecks(), "");
    chmod("RO.DAT", 0644);
    return;
  }
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(report[0]);
    std::string here = scratch_.path();
    std::string result = "skip";
    if (unshare(CLONE_NEWNS) == 0 &&
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
        mount(here.c_str(), here.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
        mount(nullptr, here.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0 &&
        chdir(here.c_str()) == 0) {
      result = readOnlyFileChecks();
    }
    (void)!write(report[1], result.data(), result.size());
    _exit(0);
  }
  close(report[1]);
  std::string result;
  char buffer[256];
  for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;) result.append(buffer, n);
  close(report[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  if (result == "skip") GTEST_SKIP() << "no read-only mount possible here";
  EXPECT_EQ(result, "");
}

}  // namespace
}  // namespace korvinex
