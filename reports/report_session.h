// What KORVINE6 keeps for its whole run: the job of the hand-off line, the
// record selection it names, the prompt-file history, the prompts accepted
// for headings, the memory display switch and the record shown last.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/error_screen.h"
#include "common/field_list.h"
#include "common/job_parameters.h"
#include "common/selection.h"

namespace korvinex::korvine6 {

// The names the error screen lists, in its order.
enum NameSlot { kFirstInput, kSecondInput, kOutputFile, kFurtherFile, kReportFormatFile };
inline constexpr int kNamesUsed = 5;

struct ReportSession {
  JobParameters job;
  int fieldCount = 0;

  SelectionCriteria selection;  // kind 'F' or 'R': records are selected
  SelectionLists lists;
  bool selecting() const { return selection.kind == 'F' || selection.kind == 'R'; }

  std::vector<std::string> priorPromptFiles;  // the history, read at start

  // The prompt file accepted for headings, kept for every later report.
  bool promptsAccepted = false;
  std::string promptFile;
  std::string promptLastFieldType;
  std::vector<std::string> prompts;  // as read, trailing blanks removed
  int longestPrompt = 0;
  // The prompts the label format being designed or run prints, cut or filled
  // to its prompt print length: from the prompt file, or the headings of a
  // recalled format. Made again for each design, so that no report prints
  // the prompts of one before.
  std::vector<std::string> formattedPrompts;

  bool memoryDisplay = false;  // "MON" / "MOF" at the report menu
  FieldTable shownRecord;      // the record last shown in the record display
  // The record display asked to turn the printer on in this design.
  bool displayPrinterAsked = false;

  // A tabular block format's first pass is done: the column headings of its
  // second pass, printed before the report menu shows again.
  std::optional<std::vector<std::string>> pendingBlockHeadings;

  ErrorScreenNames* namesUsed = nullptr;
};

// "(4-List Records-" or "(5-Add Fields-", the input file names and ") ":
// the head of the record display and of the prompt-file check.
std::string programHeader(const ReportSession& session);

}  // namespace korvinex::korvine6
