// The report-format file: its bytes, a design of every kind read back as
// it was written, and the files a recall refuses.
#include "reports/report_format_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/record_file.h"
#include "common/testing/scripted_console.h"

namespace korvinex::korvine6 {
namespace {

using testing::readHostFile;
using testing::ScratchDirectory;
using testing::writeHostFile;

constexpr int kChannel = 20;

// A qualifier left out is 0, which the file holds as an empty text: the NAME line of kExample has
// "" where the AMOUNT line has "N".
ReportItem item(int field, std::string heading, int32_t width, char qualifier = 0) {
  ReportItem i;
  i.field = field;
  i.heading = std::move(heading);
  i.width = width;
  i.qualifier = qualifier;
  return i;
}

// A designed printer report on a 6-field file: record numbers, single
// spacing, headings from a prompt file, a text item and a total.
ReportDesign designedPrinterReport() {
  ReportDesign d;
  d.kind = ReportKind::Designed;
  d.designedDevice = 'P';
  d.headingsFromPrompts = true;
  d.recordNumbers = 'Y';
  d.spacing = 'S';
  d.pageLength = 66;
  d.items = {item(3, "NAME", 20), item(6, "AMOUNT", 12, 'N')};
  // Places are indexed by field number less one: places[5] belongs to field 6, while field 3 keeps
  // kPlacesNotSet, which its stored line shows as 9.
  d.places.assign(6, kPlacesNotSet);
  d.places[5] = 2;
  return d;
}

ReportSession sessionOf(int fields) {
  ReportSession session;
  session.fieldCount = fields;
  return session;
}

// The prompts count only for a label format, whose stored headings are made from them; the other
// kinds tested here get their items' own headings back whatever is passed.
void store(const ReportDesign& design, int fields, const std::vector<std::string>& prompts = {}) {
  createFile(kChannel, "F.FMT", 0, 1);
  writeReportFormat(kChannel, design, fields, prompts);
  closeFile(kChannel);
}

std::optional<ReportDesign> recall(const ReportSession& session) {
  openFile(kChannel, "F.FMT", 0, 1);
  // One of the refused files ends in the middle of an item, so the handler has to be in place
  // before the read starts.
  setEndHandler(kChannel);
  std::optional<ReportDesign> design = readReportFormat(kChannel, session);
  // A refused file is closed too, because the tests store and recall in loops on this one channel.
  closeFile(kChannel);
  return design;
}

// The first line describes the design, here among others kind D, 6 fields, headings from prompts,
// tab 1, page length 66, device P, record numbers Y, 2 items, 0 categories and, last, spacing S.
// Then comes one line for each item: field, heading, width, qualifier and places. A design with
// subtotals has its categories after the items. The tests below change single values of this
// layout, so a change of order here has to be carried into their texts.
const std::string kExample =
    "\"D\",6,\"Y\",1,0,66,\"P\",\"\",\"Y\",2,0,0,0,\"\",\"\",0,\"S\"\r\n"
    "3,\"NAME\",20,\"\",9\r\n"
    "6,\"AMOUNT\",12,\"N\",2\r\n";

TEST(ReportFormatFile, TheDesignedPrinterReportIsItsThreeLines) {
  ScratchDirectory dir;
  store(designedPrinterReport(), 6);
  EXPECT_EQ(readHostFile("F.FMT"), kExample);
}

TEST(ReportFormatFile, EveryKindReadsBackAsItWasStored) {
  ScratchDirectory dir;
  std::vector<ReportDesign> designs;
  ReportDesign quick;
  quick.kind = ReportKind::QuickScreen;
  quick.recordNumbers = 'N';
  quick.items = {item(1, "", 0), item(2, "", 0, 'J')};
  designs.push_back(quick);
  ReportDesign printer = quick;
  printer.kind = ReportKind::QuickPrinter;
  printer.columnsByPaper = 4;
  printer.pageLength = 51;
  printer.items = {item(1, "NAME", 0), item(4, "TOTAL", 0, 'N')};
  designs.push_back(printer);
  ReportDesign subtotals = designedPrinterReport();
  subtotals.designedDevice = 'S';
  subtotals.pageLength = 0;
  // The screen form of the design has no spacing: the 0 is a character and not a number, so it
  // must survive being stored as an empty text.
  subtotals.spacing = 0;
  subtotals.subtotals.on = true;
  subtotals.subtotals.subtotalledField = 6;
  subtotals.subtotals.categoryField = 1;
  // EAST stands twice because a recall must keep duplicates and their order: each entry is a line
  // of its own in the subtotal section.
  subtotals.subtotals.categories = {"EAST", "WEST", "EAST"};
  designs.push_back(subtotals);
  ReportDesign labels;
  labels.kind = ReportKind::Labels;
  labels.items = {item(1, "", 0), item(2, "", 0, 'S'), item(4, "", 0)};
  designs.push_back(labels);
  ReportDesign format;
  format.kind = ReportKind::LabelFormat;
  format.labelFormatDevice = 'P';
  format.recordNumbers = 'Y';
  format.tab = 5;
  format.promptPrintLength = 4;
  format.totalLineWidth = 60;
  // Field 2 comes before field 1, so the test also shows that items keep their own order and are
  // not sorted by field.
  format.items = {item(2, "", 0), item(1, "", 0)};
  designs.push_back(format);
  for (ReportDesign& d : designs) {
    // Only fields that are items have their places in the file; the rest must come back as
    // kPlacesNotSet, so the designs that set none are filled up to 6 entries before the
    // comparison.
    d.places.resize(6, kPlacesNotSet);
    store(d, 6, {"CUSTOMER", "ST", "", "", "", ""});
    std::optional<ReportDesign> back = recall(sessionOf(6));
    ASSERT_TRUE(back) << readHostFile("F.FMT");
    EXPECT_EQ(back->kind, d.kind);
    EXPECT_EQ(back->designedDevice, d.designedDevice);
    EXPECT_EQ(back->labelFormatDevice, d.labelFormatDevice);
    EXPECT_EQ(back->recordNumbers, d.recordNumbers);
    EXPECT_EQ(back->spacing, d.spacing);
    EXPECT_EQ(back->tab, d.tab);
    EXPECT_EQ(back->columnsByPaper, d.columnsByPaper);
    EXPECT_EQ(back->pageLength, d.pageLength);
    EXPECT_EQ(back->promptPrintLength, d.promptPrintLength);
    EXPECT_EQ(back->totalLineWidth, d.totalLineWidth);
    EXPECT_EQ(back->places, d.places);
    EXPECT_EQ(back->subtotals.on, d.subtotals.on);
    EXPECT_EQ(back->subtotals.subtotalledField, d.subtotals.subtotalledField);
    EXPECT_EQ(back->subtotals.categoryField, d.subtotals.categoryField);
    EXPECT_EQ(back->subtotals.categories, d.subtotals.categories);
    // The sizes must agree before the loop indexes both lists, so a difference ends the test here.
    ASSERT_EQ(back->items.size(), d.items.size());
    for (size_t k = 0; k < d.items.size(); ++k) {
      EXPECT_EQ(back->items[k].field, d.items[k].field);
      EXPECT_EQ(back->items[k].width, d.items[k].width);
      EXPECT_EQ(back->items[k].qualifier, d.items[k].qualifier);
      // A label format keeps each field's prompt at its print length.
      const std::string heading = d.kind != ReportKind::LabelFormat ? d.items[k].heading
                                  : k == 0                          ? "ST  "
                                                                    : "CUST";
      EXPECT_EQ(back->items[k].heading, heading);
    }
  }
}

TEST(ReportFormatFile, TheSubtotalledFieldLoadsAsTextOrAsNumber) {
  ScratchDirectory dir;
  // The header announces one item and one category, and these are their two lines. The category is
  // written in small letters and must come back as EAST, since addToSubtotals compares it with the
  // record's text in capitals.
  const std::string tail = "2,\"AMOUNT\",12,\"N\",2\r\n\"east\"\r\n";
  for (const char* field : {"\"2\"", "2"}) {
    writeHostFile("F.FMT", std::string("\"D\",2,\"\",1,0,0,\"S\",\"\",\"N\",1,1,0,0,\"Y\",") +
                               field + ",1,\"\"\r\n" + tail);
    std::optional<ReportDesign> back = recall(sessionOf(2));
    ASSERT_TRUE(back) << field;
    EXPECT_EQ(back->subtotals.subtotalledField, 2);
    EXPECT_EQ(back->subtotals.categories, std::vector<std::string>{"EAST"});
  }
}

TEST(ReportFormatFile, ARecallRefusesWhatNoDesignHolds) {
  ScratchDirectory dir;
  const std::string header = "\"D\",6,\"Y\",1,0,66,\"P\",\"\",\"Y\",2,0,0,0,\"\",\"\",0,\"S\"\r\n";
  const std::string items = "3,\"NAME\",20,\"\",9\r\n6,\"AMOUNT\",12,\"N\",2\r\n";
  // Changes one value of the good header and leaves the items alone. The commas in the search text
  // pin the position: ",6," meets the field count but not the 66. A search text that does not
  // occur makes replace throw, so a mistyped case cannot pass unnoticed.
  const auto withHeader = [&](const std::string& from, const std::string& to) {
    std::string h = header;
    h.replace(h.find(from), from.size(), to);
    return h + items;
  };
  // Apart from the two label formats at the end, which are whole files of their own, each case is
  // the accepted file with one departure. Places 7, for example, is refused where 2 and 9 are
  // taken, and the label format on the screen is 80 wide where the menu gives such a format 78.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"device X", withHeader("\"P\"", "\"X\"")},
      {"another number of fields", withHeader(",6,", ",7,")},
      {"an early end", header + "3,\"NAME\",20,\"\",9\r\n6,\"AMOUNT\","},
      {"25 categories", withHeader(",2,0,0,0,", ",2,25,0,0,")},
      {"places 7", header + "3,\"NAME\",20,\"\",9\r\n6,\"AMOUNT\",12,\"N\",7\r\n"},
      {"tab 0", withHeader(",1,0,66,", ",0,0,66,")},
      {"kind Q", withHeader("\"D\"", "\"Q\"")},
      {"a page of 60 lines", withHeader(",66,", ",60,")},
      {"no items", withHeader(",2,0,0,0,", ",0,0,0,0,")},
      {"more items than fields", withHeader(",2,0,0,0,", ",7,0,0,0,")},
      {"a designed text 1 wide", header + "3,\"NAME\",1,\"\",9\r\n6,\"AMOUNT\",12,\"N\",2\r\n"},
      {"field 0", header + "0,\"NAME\",20,\"\",9\r\n6,\"AMOUNT\",12,\"N\",2\r\n"},
      {"qualifier X", header + "3,\"NAME\",20,\"X\",9\r\n6,\"AMOUNT\",12,\"N\",2\r\n"},
      {"subtotals of field 0", withHeader(",\"\",\"\",0,", ",\"Y\",\"0\",1,")},
      {"a label format line too narrow",
       "\"LF\",6,\"\",1,0,0,\"N\",\"P\",\"N\",1,0,10,30,\"\",\"\",0,\"\"\r\n1,\"A\",0,\"\",9\r\n"},
      {"a label format on the screen 80 wide",
       "\"LF\",6,\"\",1,0,0,\"N\",\"S\",\"N\",1,0,0,80,\"\",\"\",0,\"\"\r\n1,\"\",0,\"\",9\r\n"},
  };
  for (const auto& [what, contents] : files) {
    writeHostFile("F.FMT", contents);
    EXPECT_FALSE(recall(sessionOf(6))) << what;
  }
  // The unchanged header and items are accepted, which shows that the refusals above come from the
  // changes and not from the common text.
  writeHostFile("F.FMT", header + items);
  EXPECT_TRUE(recall(sessionOf(6)));
}

// Every text stored between quotes is looked at as it would be written: a
// label format's heading is the formatted prompt, not the item's own.
TEST(ReportFormatFile, ATextHoldingAQuoteIsFoundBeforeItIsStored) {
  ReportDesign designed = designedPrinterReport();
  EXPECT_EQ(textHoldingQuotes(designed, {}), "");
  designed.items[1].heading = "AM\"OUNT";
  EXPECT_EQ(textHoldingQuotes(designed, {}), "AM\"OUNT");

  ReportDesign labelFormat;
  labelFormat.kind = ReportKind::LabelFormat;
  labelFormat.promptPrintLength = 6;
  labelFormat.items = {item(1, "", 0), item(2, "", 0)};
  // At print length 6 the five characters of the second prompt are filled with one blank, and the
  // text comes back in that form. In the next case the cut leaves CITIES, and the quote behind it
  // is never stored.
  EXPECT_EQ(textHoldingQuotes(labelFormat, {"NAME", "CI\"TY"}), "CI\"TY ");
  EXPECT_EQ(textHoldingQuotes(labelFormat, {"NAME", "CITIES\"2"}), "")
      << "cut off by its print length";

  ReportDesign subtotals = designedPrinterReport();
  subtotals.subtotals.on = true;
  subtotals.subtotals.categories = {"EAST", "NO\"RTH"};
  EXPECT_EQ(textHoldingQuotes(subtotals, {}), "NO\"RTH");
}

}  // namespace
}  // namespace korvinex::korvine6
