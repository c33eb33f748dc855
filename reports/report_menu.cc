#include "reports/report_menu.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/answers.h"
#include "common/console.h"
#include "common/errors.h"
#include "common/printer.h"
#include "common/program_main.h"
#include "common/record_file.h"
#include "common/text_order.h"
#include "common/work_files.h"
#include "reports/item_selection.h"
#include "reports/label_format.h"
#include "reports/line_listing.h"
#include "reports/prompt_headings.h"
#include "reports/recall_format.h"
#include "reports/record_display.h"
#include "reports/report_design.h"
#include "reports/report_engine.h"
#include "reports/store_format.h"
#include "reports/tabular_block.h"

namespace korvinex::korvine6 {

namespace {

struct MenuLine {
  int row;
  std::string_view text;
};

constexpr std::array<MenuLine, 11> kMenuLines = {{
    {2, "       R  - RECALL A PREVIOUSLY STORED REPORT FORMAT"},
    {4, "       S  - STANDARD QUICK OUTPUT TO SCREEN   Line Listing....No Headings"},
    {6, "       P  - STANDARD QUICK OUTPUT TO PRINTER  Line Listing..With Headings"},
    {8, "       DS - DESIGNED OUTPUT TO SCREEN         Line Listing..With Headings"},
    {10, "       DP - DESIGNED OUTPUT TO PRINTER        Line Listing..With Headings"},
    {12, "       L  - LABELS or ENVELOPES   (Use QVLAYOUT for 3 or 4 across labels)"},
    {14, "      LFP - LABEL FORMAT TO PRINTER    Blanks Print.......Can Use Prompts"},
    {16, "      LFS - LABEL FORMAT TO SCREEN     Blanks Print.......Can Use Prompts"},
    {18, "      TBF - TABULAR BLOCK FORMAT       Tabular with word wrap"},
    {20, "   RETURN - RETURN TO MAIN MENU"},
    {22, "            TOUCHING ESC WILL ABORT ANY CONTINUOUS PRINT PROCESS"},
}};
constexpr std::string_view kAskChoice = "Please enter your choice  -----------------===>";
constexpr std::array<std::string_view, 9> kChoices = {"S",  "P",  "L", "LFP", "LFS",
                                                      "DS", "DP", "R", "TBF"};

// The preparation questions.
constexpr std::string_view kAskSpacing = "Single or Double spaced (S/D) -------------===>";
constexpr std::string_view kAskRecordNumbers = "PRINT RELATIVE RECORD NUMBER? (Y/N) -------===>";

// The dialogue after a report.
constexpr std::string_view kHitReturn = "HIT RETURN TO CONTINUE --------------------------===>";
constexpr std::string_view kListToPrinter = "P=LIST TO PRINTER    (RETURN=CONTINUE PROGRAM) --===>";
constexpr std::string_view kDifferentListing = "GENERATE A DIFFERENT LISTING FOR THIS FILE? ==>";

constexpr int kFrameHeight = 21;
constexpr int kFrameWidth = 79;
constexpr uint8_t kFrameAttribute = 2;
constexpr int kQuickWidth = 78;
constexpr int kQuickWidthWithRecordNumbers = 72;
constexpr int kScreenLineWidth = 78;  // a label format on the screen
constexpr int kBlockLineWidth = 24;  // a tabular block field: ": " and 21 characters of data, tab 1

void drawMenu() {
  Console& c = console();
  c.clearScreen();
  c.drawBox(0, 0, kFrameHeight, kFrameWidth, kFrameAttribute);
  // The lines go over the frame from their first letter on, so that the
  // frame keeps its left edge and the RETURN line on the frame's bottom row
  // still shows.
  for (const MenuLine& line : kMenuLines) {
    const std::string_view text = line.text;
    const size_t first = text.find_first_not_of(' ');
    c.moveCursor(line.row, static_cast<int>(first));
    c.printNormal(text.substr(first));
  }
}

// Reads answers until one is a menu choice; MON and MOF switch the memory
// display on the way and are refused as choices.
std::string_view askChoice(ReportSession& session) {
  Console& c = console();
  for (;;) {
    c.promptBarReturn();
    printInBar(kAskChoice);
    c.rememberCursor();
    const std::string answer = c.readLineInput();
    if (answer == "MON") session.memoryDisplay = true;
    if (answer == "MOF") session.memoryDisplay = false;
    if (answer.empty()) backToKorvinex();
    const std::string_view choice = menuChoice(toUpper(answer));
    if (!choice.empty()) return choice;
    c.beep();
  }
}

void designFor(std::string_view choice, ReportDesign& design) {
  if (choice == "S") design.kind = ReportKind::QuickScreen;
  if (choice == "P") design.kind = ReportKind::QuickPrinter;
  if (choice == "DS" || choice == "DP") {
    design.kind = ReportKind::Designed;
    design.designedDevice = choice[1];
  }
  if (choice == "L") design.kind = ReportKind::Labels;
  if (choice == "LFP" || choice == "LFS" || choice == "TBF") {
    design.kind = ReportKind::LabelFormat;
    design.labelFormatDevice = choice == "LFS" ? 'S' : 'P';
    design.tabularBlock = choice == "TBF";
  }
}

// The preparation questions, in the order the user meets them, then the
// items.
void prepare(ReportSession& session, ReportDesign& design) {
  const bool labelFormat = design.kind == ReportKind::LabelFormat;
  design.printerWidth = kQuickWidth;
  if (design.kind == ReportKind::QuickPrinter || design.designed() || labelFormat) {
    const bool accepted = askPromptFileForHeadings(session, design);
    design.headingsFromPrompts = accepted && !labelFormat;
  }
  if (design.kind != ReportKind::Labels) {
    if (design.designed() && design.designedDevice == 'P') {
      design.spacing = askKey(kAskSpacing, "SD");
    }
    if (design.tabularBlock) {
      design.recordNumbers = 'N';
    } else {
      design.recordNumbers = askKey(kAskRecordNumbers, "YN");
      if (design.printsRecordNumbers()) design.printerWidth = kQuickWidthWithRecordNumbers;
    }
    if (design.tabularBlock) {
      design.tab = 1;
      design.totalLineWidth = kBlockLineWidth;
      askBlockWidth(design);
    } else if (design.labelFormatOnScreen()) {
      design.tab = 1;
      design.totalLineWidth = kScreenLineWidth;
    } else if (labelFormat) {
      askLabelFormatLayout(design);
    } else if (design.printerListing()) {
      askPaperWidth(design);
    }
  }
  selectItems(session, design);
}

// Runs the report, and again on the printer while a designed report is
// asked for there.
void runAndOfferReprint(ReportSession& session, ReportDesign& design) {
  for (;;) {
    const ReportOutcome outcome = runReport(session, design);
    if (!design.designed()) {
      // Only a designed report has a printer form to run again in: after
      // any other kind a P at the end of the input counts as RETURN.
      if (!outcome.askedEndOfInput) askLine(kHitReturn);
      return;
    }
    if (toUpper(askLine(kListToPrinter)) != "P") return;
    design.designedDevice = 'P';
    askPaperWidth(design);
  }
}

void reportCycle(ReportSession& session, std::string_view choice) {
  ReportDesign design;
  session.displayPrinterAsked = false;
  session.formattedPrompts.clear();
  showRecordDisplay(session);
  if (choice == "R") {
    std::optional<ReportDesign> recalled = askRecalledFormat(session);
    if (!recalled) return;
    design = std::move(*recalled);
  } else {
    designFor(choice, design);
    prepare(session, design);
  }
  if (design.tabularBlock) {
    // The first pass: the menu runs the second before it shows again.
    runReport(session, design);
    session.pendingBlockHeadings.emplace();
    for (const ReportItem& item : design.items)
      session.pendingBlockHeadings->push_back(item.heading);
    return;
  }
  runAndOfferReprint(session, design);
  offerToStoreFormat(session, design);
  if (askKey(kDifferentListing, "YN") == 'N') backToKorvinex();
}

// What a report left open when ESC or "?" took the user back: nothing of it
// may stay for the next one. A block format's work file has no second pass
// to wait for any more.
void closeLeftovers() {
  abandonOutputs();
  try {
    closeAllFiles();
  } catch (const RuntimeError&) {
  }
  try {
    closePrinterJob();
  } catch (const RuntimeError&) {
  }
  removeFile(kBlockReportFile);
}

}  // namespace

std::string_view menuChoice(std::string_view answer) {
  for (std::string_view choice : kChoices) {
    if (answer == choice) return choice;
  }
  return {};
}

void reportMenu(ReportSession& session) {
  for (;;) {
    try {
      if (session.pendingBlockHeadings) {
        const std::vector<std::string> headings = std::move(*session.pendingBlockHeadings);
        session.pendingBlockHeadings.reset();
        printBlockReport(headings);
      }
      drawMenu();
      reportCycle(session, askChoice(session));
    } catch (const BackToMenu&) {
      closeLeftovers();
    }
  }
}

}  // namespace korvinex::korvine6
