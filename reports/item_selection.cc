/*
 * Builds the list of printed items in the design by asking for one field at a time. Each round
 * redraws the field list, reads a field number with its qualifier, asks what the report kind needs
 * (places, width, heading), and then marks the chosen field in the list so that the next round
 * shows it. The limit on rounds comes from the report kind and the number of fields in the file.
 * The first item asked to have subtotals also starts the subtotal questions, which use the same
 * marked list.
 */
#include "reports/item_selection.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "common/answers.h"
#include "common/console.h"
#include "common/field_list.h"
#include "common/format.h"
#include "common/number_text.h"
#include "common/record.h"
#include "common/record_file.h"
#include "common/text_order.h"
#include "reports/prompt_headings.h"
#include "reports/subtotals.h"

namespace korvinex::korvine6 {

namespace {

constexpr std::string_view kSelect = "Select 1 to ";
constexpr std::string_view kSelectEnd = " fields. ";
constexpr std::string_view kQualifierHint = "Add a qualifier to field # if desired. (ex. 4N)";
constexpr std::string_view kQualifiers =
    "N = Numeric total    NS = Subtotals also   J = Numeric Justify without Total";
constexpr std::string_view kSameLineHint =
    "Add S to field # to print on same line as prior field (ex. 2S)";
constexpr std::string_view kWidthRemaining = "PRINT WIDTH REMAINING = ";
constexpr std::string_view kAskField = "FIELD # to print as item ";
constexpr std::string_view kAskFieldEnd = " or <RETURN> if no more-===>";
constexpr std::string_view kAskPlaces =
    "NUMBER OF DECIMAL PLACES DESIRED (0-4) -----------------===>";
constexpr std::string_view kAskWidth = "How WIDE should print field ";
constexpr std::string_view kAskWidthEnd = " BE? (2 MIN)  --------===>";
constexpr std::string_view kAskHeading = "HEADING FOR SECTION ";
constexpr std::string_view kAskHeadingEnd = ": ";

// The descriptions in the field list of a chosen field.
constexpr std::string_view kForDisplay = "FOR DISPLAY";
constexpr std::string_view kForLabel = "FOR LABEL-";
constexpr std::string_view kForLabelFormat = "FOR LABEL FORMAT";
constexpr std::string_view kTabbedWrap = "TABBED WRAP";

constexpr int kQuickScreenItems = 3;
constexpr int kLabelFormatScreenItems = 15;
constexpr int kNumericWidth = 12;
constexpr int kLeastWidth = 2;
constexpr int kBetweenColumns = 3;  // what the width remaining counts between items
constexpr int kRemainingRow = 22;
constexpr size_t kKeptOfListLine = 13;
constexpr size_t kDescribedHeading = 12;

// Redrawn before each item, so that the marks of earlier choices and the width left are up to
// date. The qualifier hints are left out for labels and label formats, and the width is shown for
// designed reports alone.
void showItemScreen(const ReportDesign& design, const FieldTable& list, int maximum,
                    int remaining) {
  Console& c = console();
  PrintStatements& out = c.screen();
  c.clearScreen();
  out.text(kSelect);
  out.number(maximum, AfterNumber::MoreItems);
  out.text(kSelectEnd);
  out.newLine();
  if (design.kind == ReportKind::Labels) {
    out.newLine();
    out.text(kSameLineHint);
    out.newLine();
  } else if (design.kind == ReportKind::LabelFormat) {
    out.newLine();
  } else {
    out.text(kQualifierHint);
    out.newLine();
    out.text(kQualifiers);
    out.newLine();
  }
  printFieldList(out, list);
  if (design.designed()) {
    c.moveCursor(kRemainingRow, 0);
    out.text(kWidthRemaining);
    out.number(remaining, AfterNumber::LastItem);
  }
}

std::string withNumber(std::string_view before, int number, std::string_view after) {
  return std::string(before) + displayNumberText(number, true) + std::string(after);
}

// The field of item K, or 0 when the answer ends the selection. Refused
// answers ring the bell and ask again.
int askField(const ReportSession& session, int k, std::string& answer) {
  Console& c = console();
  for (;;) {
    // Capitals are needed here because qualifierOf compares with capital letters and gets this
    // same answer.
    answer = toUpper(askLine(withNumber(kAskField, k, kAskFieldEnd)));
    // At least one item must be chosen: an empty answer for item 1 falls through to the bell.
    if (answer.empty() && k > 1) return 0;
    // The number is taken from the answer with its qualifier still on, so "4N" selects field 4.
    const int32_t field = wholeNumber(answer);
    if (!answer.empty() && field >= 1 && field <= session.fieldCount) return field;
    c.beep();
  }
}

int32_t askWidth(int k) {
  return askNumberInRange(withNumber(kAskWidth, k, kAskWidthEnd), kLeastWidth, kMaxTextLength);
}

// A typed heading: a double quote would end it early in a stored format.
std::string askHeading(int k) {
  for (;;) {
    std::string heading = askLine(withNumber(kAskHeading, k, kAskHeadingEnd));
    if (fitsQuotedItem(heading)) return heading;
    refuseBlinkingWithPause(kQuotesNotAllowed);
  }
}

// Gives the words put after the item number in the field list. An item with no qualifier has 0
// there, which must not be added as a character, hence the test for labels.
std::string descriptionOf(const ReportDesign& design, const ReportItem& item) {
  switch (design.kind) {
    case ReportKind::QuickScreen:
      return std::string(kForDisplay);
    case ReportKind::Labels:
      return std::string(kForLabel) + (item.qualifier ? std::string(1, item.qualifier) : "");
    case ReportKind::LabelFormat:
      return std::string(design.tabularBlock ? kTabbedWrap : kForLabelFormat);
    default:
      return fittedText(item.heading, kDescribedHeading) + "..)";
  }
}

}  // namespace

// The kind's own limit is capped by the file: a quick screen report allows 3 items, but over a
// file of 2 fields it takes 2.
int itemMaximum(const ReportSession& session, const ReportDesign& design) {
  int most = session.fieldCount;
  switch (design.kind) {
    case ReportKind::QuickScreen:
      most = kQuickScreenItems;
      break;
    case ReportKind::QuickPrinter:
      most = design.columnsByPaper;
      break;
    case ReportKind::LabelFormat:
      if (design.labelFormatDevice == 'S') most = kLabelFormatScreenItems;
      // This test comes after the screen limit so that the item count of a tabular block wins when
      // both apply.
      if (design.tabularBlock) most = design.blockItems;
      break;
    default:
      break;
  }
  return std::min(most, session.fieldCount);
}

char qualifierOf(std::string_view answer, const ReportDesign& design, int item, bool& ns) {
  // The pair is tested before the single letters, because "4NS" also ends in S and would pass for
  // the same-line qualifier of a label. It gives 'N' with ns true. A label answer of "2S" gives
  // 'S' from the second item on, but 0 for the first, which has no line to join.
  ns = answer.size() >= 2 && answer.substr(answer.size() - 2) == "NS";
  if (ns) return 'N';
  const char last = answer.empty() ? 0 : answer.back();
  if (last == 'N' || last == 'J') return last;
  if (last == 'S' && design.kind == ReportKind::Labels && item > 1) return 'S';
  return 0;
}

void selectItems(ReportSession& session, ReportDesign& design) {
  // Places are kept by field and not by item, so a field chosen twice has one setting, the later
  // answer.
  design.places.assign(static_cast<size_t>(session.fieldCount), kPlacesNotSet);
  design.items.clear();
  FieldTable list = fieldListBeforeItems(session);
  const int maximum = itemMaximum(session, design);
  const bool headed = design.kind == ReportKind::QuickPrinter || design.designed();
  int widthUsed = 0;
  int remaining = design.printerWidth;
  for (int k = 1; k <= maximum; ++k) {
    showItemScreen(design, list, maximum, remaining);
    std::string answer;
    ReportItem item;
    item.field = askField(session, k, answer);
    // The items already added stay in the design; ending early is a normal way out.
    if (item.field == 0) return;
    bool ns = false;
    item.qualifier = qualifierOf(answer, design, k, ns);
    // The key is one of the digits 0 to 4, so subtracting '0' gives the number of places. Quick
    // reports skip the question and leave the places unset.
    if (item.numeric() && !design.quick()) {
      design.places[static_cast<size_t>(item.field - 1)] = askKey(kAskPlaces, "01234") - '0';
    }
    if (design.designed()) item.width = item.numeric() ? kNumericWidth : askWidth(k);
    if (headed) {
      // Each item takes its width and 3 more from the line. With a printer width of 80, a numeric
      // item of 12 leaves 65, and a text item of 20 after it leaves 42. The figure is for display
      // and does not limit the next answer.
      widthUsed += item.width + kBetweenColumns;
      remaining = design.printerWidth - widthUsed;
      item.heading = design.headingsFromPrompts
                         ? session.prompts[static_cast<size_t>(item.field - 1)]
                         : askHeading(k);
    } else if (design.tabularBlock && session.promptsAccepted) {
      item.heading = session.prompts[static_cast<size_t>(item.field - 1)];
    }
    std::string& line = list[static_cast<size_t>(item.field - 1)];
    // The line is cut back to its first 13 characters before the mark is added, so choosing a
    // field again replaces its older mark. Item 2 of a label with qualifier S ends in "..(2-FOR
    // LABEL-S)".
    line = fittedText(line, kKeptOfListLine) + "..(" + std::to_string(k) + "-" +
           descriptionOf(design, item) + ")";
    // The item is moved into the design, so its heading can no longer be used from here on; the
    // description above had to be made first, and the field below is read from the stored item.
    design.items.push_back(std::move(item));
    // Only the first NS sets the subtotalled field and asks for categories. A later one counts as
    // a plain N.
    if (ns && !design.subtotals.on) {
      design.subtotals.on = true;
      design.subtotals.subtotalledField = design.items.back().field;
      askSubtotalCategories(session, design, list);
    }
  }
}

}  // namespace korvinex::korvine6
