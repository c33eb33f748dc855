// What the preparation questions of a report produce and what a stored
// report format keeps: the kind of report, its devices and layout, the items
// in print order and the subtotals. One design is made for each report the
// user asks for at the report menu; it is reset each time the menu shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvinex::korvine6 {

// The kinds of report; the report menu's choices map onto them.
enum class ReportKind {
  None,
  QuickScreen,   // "S": line listing on the screen, no headings
  QuickPrinter,  // "P": line listing on the printer, with headings
  Designed,      // "D": chosen widths, headings, totals (screen or printer)
  Labels,        // "L"
  LabelFormat,   // "LF": also the first pass of the tabular block format
};

// Decimal places of a field that were never asked.
inline constexpr int kPlacesNotSet = 9;

// One printed field of the report, numbered from 1 in print order.
struct ReportItem {
  int field = 0;  // 1..N
  std::string heading;
  int32_t width = 0;   // designed reports: 2 or more for text, 12 for numbers; else 0
  char qualifier = 0;  // 0, 'N' numeric with total, 'J' numeric without, 'S' same line (labels)
  bool numeric() const { return qualifier == 'N' || qualifier == 'J'; }
};

// Sums of one field by the categories of another, with everything else as
// "ALL OTHERS". Asked for by the first item given with "NS".
struct SubtotalDesign {
  bool on = false;
  int subtotalledField = 0;
  int categoryField = 0;
  std::vector<std::string> categories;  // in capitals, at most 20
  bool scrolling = false;               // a screen listing runs without its pauses; not stored
};

struct ReportDesign {
  ReportKind kind = ReportKind::None;
  char designedDevice = 'N';   // 'S' screen, 'P' printer, 'N' not a designed report
  char labelFormatDevice = 0;  // 'S', 'P', or 0
  bool tabularBlock = false;
  bool headingsFromPrompts = false;
  char recordNumbers = 0;  // 'Y', 'N', or 0 when not asked
  char spacing = 0;        // 'S' single, 'D' double (designed printer output), or 0
  int tab = 1;             // 1..100
  int promptPrintLength = 0;
  int totalLineWidth = 0;
  int printerWidth = 0;    // characters across: shown while designing, not stored
  int columnsByPaper = 0;  // 3, 4 or 5 for 8, 11 or 14 inch paper
  int pageLength = 0;      // 66 or 51
  int blockItems = 0;      // the tabular block format: 3 (80 columns) or 5 (132); not stored
  std::vector<ReportItem> items;
  // Decimal places per field (index 0 is field 1): 0..4, or kPlacesNotSet.
  std::vector<int> places;
  SubtotalDesign subtotals;

  bool printsRecordNumbers() const { return recordNumbers == 'Y'; }
  bool quick() const { return kind == ReportKind::QuickScreen || kind == ReportKind::QuickPrinter; }
  bool designed() const { return kind == ReportKind::Designed; }
  bool lineListing() const { return quick() || designed(); }
  // The line listings that go to the printer: "P" and "DP".
  bool printerListing() const {
    return kind == ReportKind::QuickPrinter || (designed() && designedDevice == 'P');
  }
  bool labelFormatOnScreen() const {
    return kind == ReportKind::LabelFormat && labelFormatDevice == 'S';
  }
  int placesOf(int field) const {
    return field >= 1 && field <= static_cast<int>(places.size())
               ? places[static_cast<size_t>(field - 1)]
               : kPlacesNotSet;
  }
};

}  // namespace korvinex::korvine6
