// The state of one KORVINE4 run in its parts: the job as KORVINEX handed it
// over, the prompts and their display form, the record on screen, and what
// lasts for the whole run (abbreviations, printer, the print definition,
// prompt-file history).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/error_screen.h"
#include "common/field_list.h"
#include "common/record.h"

namespace korvinex::korvine4 {

// The channel the data file is open on for the whole job.
inline constexpr int kDataChannel = 1;
// Display lengths: asked for options 7 and 9, the longest prompt for option
// 6; never more, so that the review screen and the printout keep room for
// the values.
inline constexpr int kMaxDisplayLength = 30;

// One entry of the abbreviation table "globals".
struct Abbreviation {
  std::string abbreviation;
  std::string replacement;
};

// What P prints: nothing yet (or aborted), a label or the entire record.
enum class PrintKind { None, Label, Entire };

struct PrintDefinition {
  PrintKind kind = PrintKind::None;
  int printCount = 0;      // P and N answers since the last cancellation
  bool newFormat = false;  // N at the review screen, until the next definition
  // Entire record.
  bool recordNumber = false;
  int tab = 1;    // T, 1..20
  int width = 0;  // W, T + L + 2 + 20 .. 120
  // Label.
  std::vector<int> items;  // field numbers from 1, in print order
  int labelTab = 1;        // 1..80
  int labelGap = 1;        // empty lines between labels, 1..60
};

// The job as KORVINEX handed it over (hand-off line 1), or as the restart
// file gives it back.
struct EntryFile {
  char option = '6';              // '6', '7' or '9'
  std::string fileKind;           // "R" fixed length, "S" not (options 7 and 9)
  std::string dataFile;           // as typed in KORVINEX
  int32_t recordLength = 0;       // characters of a line without CR LF
  int32_t recordCount = 0;        // records in the file (grows with the records added)
  int32_t fieldCount = 0;         // n, 1..40
  std::string fileLastFieldType;  // "C" or "N" as KORVINEX found it (may be empty)
};

// The prompts of the fields and the forms the screens show them in.
struct EntryPrompts {
  LastFieldType lastField = LastFieldType::Character;  // the job's
  std::vector<std::string> prompts;                    // in full, trailing blanks removed
  std::vector<std::string> displayPrompts;             // exactly displayLength characters each
  FieldTable listEntries;                              // what the field list shows for each field
  int displayLength = 0;
  int longestPrompt = 0;  // the greatest prompt length seen in this run
  int fieldsPerScreen = 20;
  bool promptsKnown = false;
};

// The record being entered or updated, and where the job stands in the file.
struct RecordOnScreen {
  int32_t added = 0;          // records added in this job
  int32_t currentRecord = 0;  // option 9: the record last shown, 0 at the start
  Record values;              // the record on screen
  Record ditto;               // what "=" recalls for each field
  Record firstRecord;         // the first record of the file (options 7 and 9)
  bool changed = false;       // a field change started on the record on screen
  bool misaligned = false;    // option 9: the record does not split into its fields
  std::string searchHeader;   // option 9: what the review header shows of the search
  int groupStart = 1;         // the field the review screen starts with
};

// What lasts for the whole run of the program.
struct EntryRun {
  std::vector<Abbreviation> abbreviations;
  int printerNumber = 0;
  bool printerCheck = true;
  PrintDefinition print;
  bool memoryMonitor = false;
  bool indexBuilt = false;                  // the last index question of this run built a key index
  bool restarted = false;                   // this run came from the restart that frees the index
  std::vector<std::string> historyAtStart;  // the prompt-file history as read at start
  std::string lastPromptName;               // the name last typed at a prompt-file question
  ErrorScreenNames namesUsed;               // what the error screen lists
};

// One KORVINE4 run, its parts side by side: a dialogue that needs only one
// of them takes that part.
struct EntryJob : EntryFile, EntryPrompts, RecordOnScreen, EntryRun {};

// The data file, three empty lines and the last prompt-file name: the error
// screen's list. Kept current whenever one of them changes.
void refreshErrorScreenNames(EntryJob& job);
void setLastPromptName(EntryJob& job, std::string_view name);

// Records the last prompt-file name in the history; a failure is given up
// quietly (the job is being left).
void recordHistoryQuietly(const EntryRun& run);

// A record length as the hand-off or the restart file gives it, checked
// against the fixed-length limit: no file has a record longer (or shorter
// than none), and the length with its CR LF must stay a number. Beyond it
// "OM", the code of an open with such a length.
int32_t checkedRecordLength(int32_t length);

// The record number the review screen shows for the record on screen.
int32_t recordOnScreen(const EntryJob& job);

// The memory-monitor line at the top of a screen, when the run has the
// monitor on.
void showFreeMemory(const EntryRun& run);

// "C" or "N" for a last-field type, and back ("N" numeric, anything else
// character).
std::string typeLetter(LastFieldType type);
LastFieldType typeOf(std::string_view letter);

}  // namespace korvinex::korvine4
