// The review of one record after another on the script terminal: the
// answers it returns, what reaches the printer, and the printed form of a
// record in each print format.
#include "select_sort/korvine1/review.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/testing/scripted_console.h"

namespace korvinex::korvine1 {
namespace {

using korvinex::testing::readHostFile;
using korvinex::testing::ScriptedConsole;
using korvinex::testing::writeHostFile;

// The print statements into a string.
class CapturedPrint : public PrintStatements {
 public:
  std::string bytes;

 protected:
  void emit(std::string_view b) override { bytes.append(b); }
  void emitLineEnd() override { bytes.append("\r\n"); }
};

std::string lines(const std::vector<std::string>& texts) {
  std::string out;
  for (const std::string& t : texts) out += t + "\r\n";
  return out;
}

std::string blankLines(int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += "\r\n";
  return out;
}

TEST(PrintRecordTo, EachFormat) {
  const Record record = {"Smith", "John", "12 Oak St"};
  PrintFormat eject;
  eject.width = "8";
  eject.pageLength = 66;
  eject.pageHandling = 'E';
  eject.recordNumber = true;
  eject.margin = 5;
  PrintFormat letter = eject;  // 11: a shorter page
  letter.width = "11";
  letter.pageLength = 51;
  letter.recordNumber = false;
  letter.margin = 1;
  PrintFormat continuous = eject;
  continuous.pageHandling = 'C';
  continuous.blankLines = 2;
  PrintFormat labels;
  labels.width = "L";
  labels.blankLines = 1;
  labels.margin = 3;
  struct Case {
    const char* name;
    PrintFormat format;
    std::string comment;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      // Number line and comment count towards the page.
      {"eject", eject, "CALL BACK",
       lines({"    RECORD  7", "    Smith", "    John", "    12 Oak St", "    CALL BACK"}) +
           blankLines(66 - 3 - 2)},
      {"eject, letter paper, margin 1", letter, "",
       lines({"Smith", "John", "12 Oak St"}) + blankLines(51 - 3)},
      {"continuous", continuous, "",
       lines({"    RECORD  7", "    Smith", "    John", "    12 Oak St"}) + blankLines(2)},
      {"labels", labels, "", lines({"  Smith", "  John", "  12 Oak St"}) + blankLines(1)},
  };
  for (const Case& c : cases) {
    CapturedPrint out;
    printRecordTo(out, c.format, record, 7, c.comment);
    EXPECT_EQ(out.bytes, c.bytes) << c.name;
  }
}

// Where pages end with a form feed, an ejected page ends with one instead of
// its blank lines; continuous printing and labels keep theirs.
TEST(PrintRecordTo, FormFeedEndsAnEjectedPage) {
  setenv("KORVINEX_PAGE_END", "formfeed", 1);
  const Record record = {"Smith"};
  PrintFormat eject;
  eject.width = "8";
  eject.pageLength = 66;
  eject.pageHandling = 'E';
  PrintFormat labels;
  labels.width = "L";
  labels.blankLines = 2;
  CapturedPrint ejected, label;
  printRecordTo(ejected, eject, record, 1, "");
  printRecordTo(label, labels, record, 1, "");
  unsetenv("KORVINEX_PAGE_END");
  EXPECT_EQ(ejected.bytes, "Smith\r\n\f");
  EXPECT_EQ(label.bytes, "Smith\r\n" + blankLines(2));
}

// A long record on eject paper: the page is full already, no blank lines.
TEST(PrintRecordTo, RecordLongerThanThePage) {
  PrintFormat f;
  f.width = "11";
  f.pageLength = 51;
  f.pageHandling = 'E';
  Record record(60, "x");
  CapturedPrint out;
  printRecordTo(out, f, record, 1, "");
  std::string expected;
  for (int i = 0; i < 60; ++i) expected += "x\r\n";
  EXPECT_EQ(out.bytes, expected);
}

class Review : public ::testing::Test {
 protected:
  void TearDown() override {
    screen_.reset();
    unsetenv("KORVINEX_PRINTER");
  }

  // The console reads these key bytes; the printer is the file PRN.OUT.
  void keys(const std::string& bytes) {
    setenv("KORVINEX_PRINTER", (scratch_.path() + "/PRN.OUT").c_str(), 1);
    screen_ = std::make_unique<ScriptedConsole>(bytes, "KORVINE1");
  }

  // Reviews the records in turn as the key pass does, up to a Quit.
  std::vector<ReviewOutcome> reviewAll(const std::vector<Record>& records) {
    Korvine1Job job;
    job.recordCount = static_cast<int32_t>(records.size());
    ReviewState state;
    std::vector<ReviewOutcome> outcomes;
    for (size_t i = 0; i < records.size() && !state.stopped; ++i) {
      outcomes.push_back(reviewRecord(state, records[i], static_cast<int32_t>(i + 1), job));
      if (outcomes.back() == ReviewOutcome::Quit) break;
    }
    return outcomes;
  }

  std::string printed() { return readHostFile(scratch_.path() + "/PRN.OUT"); }
  std::string screenLog() { return screen_->log(); }

  korvinex::testing::ScratchDirectory scratch_;
  std::unique_ptr<ScriptedConsole> screen_;
};

const std::vector<Record> kFour = {{"A1", "A2"}, {"B1", "B2"}, {"C1", "C2"}, {"D1", "D2"}};
// Labels without the record number, no blank lines, margin 1.
const char* const kLabelFormat = "L\rY\rN\r0\r1\r";

TEST_F(Review, KeysGiveTheirOutcomes) {
  // Lower case, a refused key, an extended key (whose code is a letter's).
  keys(std::string("e?I") + std::string("\0\x49", 2) + "IS");
  EXPECT_EQ(reviewAll(kFour),
            (std::vector<ReviewOutcome>{ReviewOutcome::Exclude, ReviewOutcome::Include,
                                        ReviewOutcome::Include, ReviewOutcome::IncludeRest}));
  EXPECT_NE(screenLog().find("<INVALID CHOICE>"), std::string::npos);
  EXPECT_NE(screenLog().find("END OF FILE ...LAST CHANCE TO QUIT"), std::string::npos);
}

TEST_F(Review, QuitEndsTheReview) {
  keys("IQ");
  EXPECT_EQ(reviewAll(kFour),
            (std::vector<ReviewOutcome>{ReviewOutcome::Include, ReviewOutcome::Quit}));
}

// Labels chosen at a record other than the first: that record was printed
// while the format was asked and is not printed again.
TEST_F(Review, ContinuousLabelsFromALaterRecordPrintEveryRecordOnce) {
  keys(std::string("I") + "P" + kLabelFormat);
  EXPECT_EQ(reviewAll(kFour),
            (std::vector<ReviewOutcome>{ReviewOutcome::Include, ReviewOutcome::Include,
                                        ReviewOutcome::Include, ReviewOutcome::Quit}));
  EXPECT_EQ(printed(), lines({"B1", "B2", "C1", "C2", "D1", "D2"}));
  EXPECT_NE(screenLog().find("NO OUTPUT FILE WRITTEN"), std::string::npos);
}

TEST_F(Review, ContinuousLabelsFromTheFirstRecord) {
  keys(std::string("P") + kLabelFormat);
  EXPECT_EQ(reviewAll({{"A1"}, {"B1"}}),
            (std::vector<ReviewOutcome>{ReviewOutcome::Include, ReviewOutcome::Quit}));
  EXPECT_EQ(printed(), lines({"A1", "B1"}));
}

TEST_F(Review, ContinuousLabelsChosenAtTheLastRecord) {
  keys(std::string("I") + "P" + kLabelFormat);
  EXPECT_EQ(reviewAll({{"A1"}, {"B1"}}),
            (std::vector<ReviewOutcome>{ReviewOutcome::Include, ReviewOutcome::Quit}));
  EXPECT_EQ(printed(), lines({"B1"}));
}

// The format is asked once; later prints ask only for the comment.
TEST_F(Review, FormatAskedOnceCommentEveryTime) {
  keys(
      "P8\rC\rY\r1\r1\rFIRST\rI"
      "P\rE");
  EXPECT_EQ(reviewAll({{"A1"}, {"B1"}}),
            (std::vector<ReviewOutcome>{ReviewOutcome::Include, ReviewOutcome::Exclude}));
  EXPECT_EQ(printed(), lines({"RECORD  1", "A1", "FIRST", "", "RECORD  2", "B1", ""}));
}

// A label the printer did not take is not passed over as printed: the
// record is asked about, and the labels go on once the printer is back.
TEST_F(Review, ContinuousLabelsAskWhenThePrinterIsNotReady) {
  keys(std::string("I") + "P" + kLabelFormat + "E");
  const std::string printer = scratch_.path() + "/PRN.OUT";
  Korvine1Job job;
  job.recordCount = 4;
  ReviewState state;
  std::vector<ReviewOutcome> outcomes;
  for (int32_t k = 1; k <= 4; ++k) {
    const std::string destination = k == 3 ? scratch_.path() + "/no/such/folder/PRN" : printer;
    setenv("KORVINEX_PRINTER", destination.c_str(), 1);
    outcomes.push_back(reviewRecord(state, kFour[static_cast<size_t>(k - 1)], k, job));
  }
  EXPECT_EQ(outcomes, (std::vector<ReviewOutcome>{ReviewOutcome::Include, ReviewOutcome::Include,
                                                  ReviewOutcome::Exclude, ReviewOutcome::Quit}));
  EXPECT_EQ(printed(), lines({"B1", "B2", "D1", "D2"}));
  EXPECT_NE(screenLog().find("PRINTER NOT READY"), std::string::npos);
}

TEST_F(Review, PrinterNotReadyPrintsNothingAndAsksAgain) {
  keys("P8\rC\rN\r0\r1\rI");
  setenv("KORVINEX_PRINTER", (scratch_.path() + "/no/such/folder/PRN").c_str(), 1);
  EXPECT_EQ(reviewAll({{"A1"}}), (std::vector<ReviewOutcome>{ReviewOutcome::Include}));
  EXPECT_NE(screenLog().find("PRINTER NOT READY"), std::string::npos);
}

}  // namespace
}  // namespace korvinex::korvine1
