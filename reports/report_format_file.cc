/*
 * Turns a report design into the lines of a format file and back, and yields no design when a
 * value read does not fit. Two tables of member pointers fix the order of the items on a line, and
 * writer and reader both walk them, so the two directions agree. Writing goes from the header
 * through the item lines to the subtotal categories. Reading keeps that order, because the checked
 * header gives the counts for the later loops and the rules each item line must meet. Quotes
 * inside a text are not looked for while writing, so the caller asks for them beforehand.
 */
#include "reports/report_format_file.h"

#include <array>
#include <initializer_list>
#include <string_view>
#include <variant>

#include "common/errors.h"
#include "common/format.h"
#include "common/number_text.h"
#include "common/record.h"
#include "common/record_file.h"
#include "common/text_order.h"
#include "reports/item_selection.h"
#include "reports/subtotals.h"

namespace korvinex::korvine6 {

namespace {

// The header line, item by item as the file holds it.
struct FormatHeader {
  std::string kind;               // 1  "S", "P", "D", "L" or "LF"
  int32_t fieldCount = 0;         // 2
  std::string headings;           // 3  "Y" from prompts, or empty
  int32_t tab = 0;                // 4
  int32_t columnsByPaper = 0;     // 5  3, 4, 5 for a quick printer listing, else 0
  int32_t pageLength = 0;         // 6  66 or 51 for printer listings, else 0
  std::string designedDevice;     // 7  "N", "S", "P"
  std::string labelFormatDevice;  // 8  "S", "P" or empty
  std::string recordNumbers;      // 9  "Y", "N" or empty
  // The number of item lines that follow the header; the reader loops by it.
  int32_t itemCount = 0;          // 10
  // The number of category lines after the item lines.
  int32_t categoryCount = 0;      // 11
  int32_t promptPrintLength = 0;  // 12
  int32_t totalLineWidth = 0;     // 13 a label format's, else 0
  std::string subtotals;          // 14 "Y" or empty
  // 15: empty without subtotals, else the field's number, as a text: so the
  // files written from the first design of the format read as they stand,
  // and a number written bare reads as well.
  std::string subtotalledField;
  int32_t categoryField = 0;  // 16
  std::string spacing;        // 17 "S", "D" or empty
};

// One line per item.
struct FormatItem {
  int32_t field = 0;
  std::string heading;
  int32_t width = 0;
  std::string qualifier;  // empty, "N", "J" or "S"
  int32_t places = 0;     // 0..4, or 9 not set
};

constexpr int32_t kMostTab = 100;
constexpr int32_t kLongestPromptPrint = 30;
constexpr int32_t kScreenLineWidth = 78;  // a label format on the screen
// A label format line to the printer holds the prompt's ": " and at least
// 20 characters of data after its tab and prompt.
constexpr int32_t kLeastFormatData = 22;
constexpr int32_t kLongestFormatLine = 120;  // the widest total line width

// A pointer to either a text or a number member of a line. A member of a third type needs an
// alternative here, a readValue overload for it, and an Item that can be built from it.
template <typename Line>
using Member = std::variant<std::string Line::*, int32_t Line::*>;

// The one definition of each line: its items in order, for writer and reader.
const std::array<Member<FormatHeader>, 17> kHeaderItems = {
    &FormatHeader::kind,
    &FormatHeader::fieldCount,
    &FormatHeader::headings,
    &FormatHeader::tab,
    &FormatHeader::columnsByPaper,
    &FormatHeader::pageLength,
    &FormatHeader::designedDevice,
    &FormatHeader::labelFormatDevice,
    &FormatHeader::recordNumbers,
    &FormatHeader::itemCount,
    &FormatHeader::categoryCount,
    &FormatHeader::promptPrintLength,
    &FormatHeader::totalLineWidth,
    &FormatHeader::subtotals,
    &FormatHeader::subtotalledField,
    &FormatHeader::categoryField,
    &FormatHeader::spacing,
};
// Items carry no names in the file, only their position. Moving an entry here would make formats
// already stored read into the wrong members.
const std::array<Member<FormatItem>, 5> kItemItems = {
    &FormatItem::field,     &FormatItem::heading, &FormatItem::width,
    &FormatItem::qualifier, &FormatItem::places,
};

// The values are gathered first and handed over in one writeItems call, so that they stand
// together as one line.
template <typename Line, size_t N>
void writeFormatLine(int channel, const Line& line, const std::array<Member<Line>, N>& members) {
  std::vector<Item> items;
  for (const Member<Line>& member : members)
    std::visit([&](auto m) { items.emplace_back(line.*m); }, member);
  writeItems(channel, items);
}

void readValue(int channel, std::string& value) { readItem(channel, value); }
// The member's type picks the overload, so a number member goes through the integer reader and a
// text member is taken as text.
void readValue(int channel, int32_t& value) { value = readIntegerItem(channel); }

template <typename Line, size_t N>
Line readFormatLine(int channel, const std::array<Member<Line>, N>& members) {
  Line line;
  for (const Member<Line>& member : members)
    std::visit([&](auto m) { readValue(channel, line.*m); }, member);
  return line;
}

// Looked up in both directions, by headerOf and by designOf. ReportKind::None has no entry: it
// gives an empty text, which designOf refuses.
constexpr std::array<std::pair<ReportKind, std::string_view>, 5> kKindTexts = {{
    {ReportKind::QuickScreen, "S"},
    {ReportKind::QuickPrinter, "P"},
    {ReportKind::Designed, "D"},
    {ReportKind::Labels, "L"},
    {ReportKind::LabelFormat, "LF"},
}};

std::string kindText(ReportKind kind) {
  for (const auto& [k, text] : kKindTexts)
    if (k == kind) return std::string(text);
  return {};
}

std::string flagText(bool on) { return on ? "Y" : ""; }
// A letter of 0, meaning not asked, becomes an empty text; designOf and itemOf turn the empty text
// back into 0.
std::string letterText(char letter) { return letter ? std::string(1, letter) : std::string(); }

bool isOneOf(const std::string& text, std::initializer_list<std::string_view> values) {
  for (std::string_view value : values)
    if (text == value) return true;
  return false;
}

bool isOneOf(int32_t number, std::initializer_list<int32_t> values) {
  for (int32_t value : values)
    if (number == value) return true;
  return false;
}

// Both ends are included. When least is above most, no value fits.
bool inRange(int32_t value, int32_t least, int32_t most) { return value >= least && value <= most; }

FormatHeader headerOf(const ReportDesign& design, int fieldCount) {
  const SubtotalDesign& s = design.subtotals;
  const bool labelFormat = design.kind == ReportKind::LabelFormat;
  FormatHeader h;
  h.kind = kindText(design.kind);
  h.fieldCount = fieldCount;
  h.headings = flagText(design.headingsFromPrompts);
  h.tab = design.tab;
  // Values that mean nothing for the kind of report are stored as 0, so leftovers in the design do
  // not reach the file.
  h.columnsByPaper = design.kind == ReportKind::QuickPrinter ? design.columnsByPaper : 0;
  h.pageLength = design.printerListing() ? design.pageLength : 0;
  h.designedDevice = letterText(design.designedDevice);
  h.labelFormatDevice = letterText(design.labelFormatDevice);
  h.recordNumbers = letterText(design.recordNumbers);
  h.itemCount = static_cast<int32_t>(design.items.size());
  // With subtotals off the count is 0 whatever the list holds, and the writer then puts out no
  // category lines.
  h.categoryCount = s.on ? static_cast<int32_t>(s.categories.size()) : 0;
  h.promptPrintLength = labelFormat ? design.promptPrintLength : 0;
  h.totalLineWidth = labelFormat ? design.totalLineWidth : 0;
  h.subtotals = flagText(s.on);
  h.subtotalledField = s.on ? std::to_string(s.subtotalledField) : std::string();
  h.categoryField = s.on ? s.categoryField : 0;
  h.spacing = letterText(design.spacing);
  return h;
}

// The design of a header whose values all fit, its items still to come.
std::optional<ReportDesign> designOf(const FormatHeader& h, const ReportSession& session) {
  const int n = session.fieldCount;
  ReportDesign d;
  bool known = false;
  for (const auto& [kind, text] : kKindTexts) {
    if (h.kind != text) continue;
    d.kind = kind;
    known = true;
  }
  const bool designed = d.kind == ReportKind::Designed;
  const bool labelFormat = d.kind == ReportKind::LabelFormat;
  // Texts are compared whole, so a device or answer that passes is one letter, or empty where that
  // is allowed. The item count is not tested yet, since its maximum depends on the design filled
  // in below.
  if (!known || h.fieldCount != n || !isOneOf(h.headings, {"Y", ""}) ||
      !inRange(h.tab, 1, kMostTab) || !isOneOf(h.columnsByPaper, {0, 3, 4, 5}) ||
      !isOneOf(h.pageLength, {0, 51, 66}) ||
      !(designed ? isOneOf(h.designedDevice, {"S", "P"}) : h.designedDevice == "N") ||
      !(labelFormat ? isOneOf(h.labelFormatDevice, {"S", "P"}) : h.labelFormatDevice.empty()) ||
      !isOneOf(h.recordNumbers, {"Y", "N", ""}) || !inRange(h.categoryCount, 0, kMaxCategories) ||
      !inRange(h.promptPrintLength, 0, kLongestPromptPrint) || !isOneOf(h.subtotals, {"Y", ""}) ||
      !isOneOf(h.spacing, {"S", "D", ""}))
    return std::nullopt;
  // The check above lets only one-letter texts through here, so there is a first character to
  // take.
  d.designedDevice = h.designedDevice[0];
  d.labelFormatDevice = h.labelFormatDevice.empty() ? 0 : h.labelFormatDevice[0];
  d.recordNumbers = h.recordNumbers.empty() ? 0 : h.recordNumbers[0];
  d.spacing = h.spacing.empty() ? 0 : h.spacing[0];
  d.tab = h.tab;
  d.columnsByPaper = h.columnsByPaper;
  d.pageLength = h.pageLength;
  d.promptPrintLength = h.promptPrintLength;
  d.totalLineWidth = h.totalLineWidth;
  // The recalled headings stand for the prompts they were made from.
  d.headingsFromPrompts = true;
  // printerListing looks at the kind and the designed device, so both must be set before this
  // test. A printer listing needs 51 or 66 lines; 0 is accepted only for the other reports.
  if (d.printerListing() && d.pageLength == 0) return std::nullopt;
  // For a label format on the printer the least width follows from the layout: tab 10 and prompt
  // print length 15 give 10 + 15 + 22 = 47, so 47 to 120 fits. Tab 100 with length 30 would need
  // 152, so no width is accepted.
  const bool widthFits =
      !labelFormat ? h.totalLineWidth == 0
      : d.labelFormatOnScreen()
          ? h.totalLineWidth == kScreenLineWidth
          : inRange(h.totalLineWidth, h.tab + h.promptPrintLength + kLeastFormatData,
                    kLongestFormatLine);
  if (!widthFits || !inRange(h.itemCount, 1, itemMaximum(session, d))) return std::nullopt;
  d.subtotals.on = h.subtotals == "Y";
  // The field number is parsed only with subtotals on, as the text is empty otherwise.
  if (d.subtotals.on) {
    d.subtotals.subtotalledField = parseIntegerItem(h.subtotalledField);
    d.subtotals.categoryField = h.categoryField;
    if (!inRange(d.subtotals.subtotalledField, 1, n) || !inRange(d.subtotals.categoryField, 1, n))
      return std::nullopt;
  }
  // One entry per field of the data file, not per item, so the reader can index it by field
  // number, and fields without an item stay not set.
  d.places.assign(static_cast<size_t>(n), kPlacesNotSet);
  return d;
}

// The item of a line whose values all fit the design.
std::optional<ReportItem> itemOf(const FormatItem& line, const ReportDesign& design, int n) {
  // The field range also keeps the reader's index into places within bounds. Places of 5 to 8 are
  // refused, as only 0 to 4 and the not-set mark 9 have a meaning.
  if (!inRange(line.field, 1, n) || !inRange(line.width, 0, kMaxTextLength) ||
      !isOneOf(line.qualifier, {"", "N", "J", "S"}) ||
      !(inRange(line.places, 0, 4) || line.places == kPlacesNotSet))
    return std::nullopt;
  ReportItem item;
  item.field = line.field;
  item.heading = line.heading;
  item.width = line.width;
  item.qualifier = line.qualifier.empty() ? 0 : line.qualifier[0];
  // Qualifier "S" counts as text here, so in a designed report it needs a width of 2 or more like
  // an item without a qualifier.
  if (design.designed() && !item.numeric() && item.width < 2) return std::nullopt;
  return item;
}

// The heading an item is stored with: a label format's is its field's
// formatted prompt.
std::string storedHeading(const ReportDesign& design, const ReportItem& item,
                          const std::vector<std::string>& prompts) {
  if (design.kind != ReportKind::LabelFormat) return item.heading;
  const size_t field = static_cast<size_t>(item.field - 1);
  const size_t printLength = static_cast<size_t>(design.promptPrintLength);
  // The prompt list may be shorter than the field count. With two prompts, field 3 has index 2 and
  // takes an empty text, filled to the print length.
  return fittedText(field < prompts.size() ? prompts[field] : std::string_view(), printLength);
}

}  // namespace

// Tests the headings as they would be stored, after the cut to the print length, so a quote in the
// part of a prompt cut off does not count.
std::string textHoldingQuotes(const ReportDesign& design, const std::vector<std::string>& prompts) {
  for (const ReportItem& item : design.items) {
    std::string heading = storedHeading(design, item, prompts);
    if (!fitsQuotedItem(heading)) return heading;
  }
  if (design.subtotals.on)
    for (const std::string& category : design.subtotals.categories)
      if (!fitsQuotedItem(category)) return category;
  return {};
}

void writeReportFormat(int channel, const ReportDesign& design, int fieldCount,
                       const std::vector<std::string>& prompts) {
  const FormatHeader header = headerOf(design, fieldCount);
  writeFormatLine(channel, header, kHeaderItems);
  for (const ReportItem& item : design.items) {
    FormatItem line;
    line.field = item.field;
    line.heading = storedHeading(design, item, prompts);
    line.width = item.width;
    line.qualifier = letterText(item.qualifier);
    // Places belong to the field, so two items of the same field are stored with the same value.
    line.places = design.placesOf(item.field);
    writeFormatLine(channel, line, kItemItems);
  }
  // Runs by the header's count rather than the list's size, so the lines written match the number
  // the reader will expect.
  for (int32_t k = 0; k < header.categoryCount; ++k)
    writeItems(channel, {design.subtotals.categories[static_cast<size_t>(k)]});
}

// Only the end of the file is turned into nullopt here; other errors raised while reading pass on
// to the caller.
std::optional<ReportDesign> readReportFormat(int channel, const ReportSession& session) {
  try {
    const FormatHeader header = readFormatLine(channel, kHeaderItems);
    std::optional<ReportDesign> design = designOf(header, session);
    if (!design) return std::nullopt;
    for (int32_t k = 0; k < header.itemCount; ++k) {
      const FormatItem line = readFormatLine(channel, kItemItems);
      std::optional<ReportItem> item = itemOf(line, *design, session.fieldCount);
      if (!item) return std::nullopt;
      // If a field stands on two lines, the later one decides for both items: places 1 and then 3
      // leave 3, and storing the design again writes 3 on both lines.
      design->places[static_cast<size_t>(item->field - 1)] = line.places;
      design->items.push_back(std::move(*item));
    }
    // A category typed by hand in small letters is raised to capitals, as the design holds them.
    // What follows the last category is not looked at.
    for (int32_t k = 0; k < header.categoryCount; ++k)
      design->subtotals.categories.push_back(toUpper(readItem(channel)));
    return design;
  } catch (const EndOfFile&) {
    return std::nullopt;
  }
}

}  // namespace korvinex::korvine6
