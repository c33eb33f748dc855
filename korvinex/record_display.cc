#include "korvinex/record_display.h"

#include "common/answers.h"
#include "common/console.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "common/printer.h"
#include "common/record_file.h"

namespace korvinex::main_program {

namespace {

constexpr std::string_view kRecord = "Record ";
constexpr std::string_view kChoices =
    "<P>rint record  <N>ext record  (RETURN=CONTINUE PROGRAM)===>";
constexpr std::string_view kNoMoreRecords = "NO MORE RECORDS IN THE FILE...Wait";
constexpr std::string_view kPrinterOn =
    "TURN PRINTER ON, position paper and hit ANY KEY --------===>";
constexpr std::string_view kAdvancePaper =
    "HOW MANY LINES TO ADVANCE PAPER IN PRINTER? (1-66) -----===>";

constexpr int kMaxAdvance = 66;
constexpr int kDisplayBuffer = 10;

// The record being shown and the file it comes from.
struct Display {
  Session& session;
  int channel = 0;
  bool showingMerge = false;
  int32_t recordNumber = 1;
  int32_t shownSinceStart = 0;  // records read since the input was (re)opened

  void open(const std::string& name) {
    channel = takeChannel();
    // A file that cannot be opened shows as one without records.
    openIfPresent(channel, name, 0, kDisplayBuffer);
  }
  void close() {
    if (channel != 0 && channelOpen(channel)) closeFile(channel);
    channel = 0;
  }
  void startAgain() {
    close();
    showingMerge = false;
    recordNumber = 1;
    shownSinceStart = 0;
    open(session.job.inputFile);
  }
};

// "Record n" while n does not exceed the job's count (options 4, 5 and 8
// have none, so they show no such line).
void writeRecordLine(PrintStatements& out, const Session& session, int32_t recordNumber) {
  if (recordNumber > session.job.recordCount) return;
  out.text(kRecord);
  out.number(recordNumber, AfterNumber::LastItem);
  out.newLine();
}

// The "Record" line, then the numbered fields.
void writeRecord(PrintStatements& out, const Session& session, int32_t recordNumber) {
  writeRecordLine(out, session, recordNumber);
  printFieldList(out, session.fieldTable);
}

// Reads the next record's items into the field table; false at the end.
bool readRecord(Display& d) {
  FieldTable& table = d.session.fieldTable;
  table.assign(std::max(0, d.session.job.fieldCount), std::string());
  if (!channelOpen(d.channel)) return false;
  try {
    for (std::string& field : table) field = readItem(d.channel);
  } catch (const EndOfFile&) {
    return false;
  }
  return true;
}

// Prints the record shown; ESC at the first printer question leaves the job.
void printRecord(Display& d) {
  Session& session = d.session;
  Console& c = console();
  c.screen().newLine();
  ++session.printerUses;
  if (session.printerUses == 1) {
    c.promptBarEsc();
    c.printAttr(kPrinterOn, c.barAttribute());
    if (readAnyKeyIsEsc()) {
      d.close();
      throw BackToMenu{};
    }
  }
  writeRecord(c.printer(), session, d.recordNumber);
  for (;;) {
    c.promptBarReturn();
    c.printAttr(kAdvancePaper, c.barAttribute());
    c.rememberCursor();
    double lines = valueOfText(c.readLineInput());
    if (lines >= 1 && lines <= kMaxAdvance) {
      for (int i = 0; i < static_cast<int>(lines); ++i) c.printer().newLine();
      break;
    }
    c.beep();
    c.clearFromRemembered();
  }
  closePrinterJob();
  c.clearScreen();
}

// Reads and shows the next record; false when there was none to show (the
// merge file is opened next, or, after the message, the input again).
bool showNextRecord(Display& d) {
  Console& c = console();
  Session& session = d.session;
  // The line stands before the record is read: at the end of the file it is
  // still on the screen above the message.
  writeRecordLine(c.screen(), session, d.recordNumber);
  if (readRecord(d)) {
    ++d.shownSinceStart;
    printFieldList(c.screen(), session.fieldTable);
    return true;
  }
  if (!d.showingMerge && !session.job.mergeFile.empty()) {
    d.close();
    d.showingMerge = true;
    d.open(session.job.mergeFile);
    return false;
  }
  c.screen().newLine();
  c.screen().text(kNoMoreRecords);
  d.close();
  c.delayMs(kMessagePauseMs);
  // Neither file yields a record: nothing to page through, and going round
  // again would never wait for a key.
  if (d.shownSinceStart == 0) throw BackToMenu{};
  d.startAgain();
  return false;
}

enum class RecordChoice { Next, Print, Done };

// The choice under a record: N, P or RETURN; ESC leaves the job, every
// other key is refused.
RecordChoice askRecordChoice(Display& d) {
  Console& c = console();
  c.promptBar();
  c.moveCursor(23, 0);
  c.printAttr(kChoices, 0x70);
  c.rememberCursor();
  for (;;) {
    // An extended key's scan code may be a letter's (Down is "P"): it is
    // refused like any other key.
    const int key = c.readChoiceKey();
    if (key == kKeyEscape) {
      d.close();
      throw BackToMenu{};
    }
    if (key == 'N' || key == 'n') return RecordChoice::Next;
    if (key == 'P' || key == 'p') return RecordChoice::Print;
    if (key == kKeyReturn) return RecordChoice::Done;
    c.screen().newLine();
    c.beep();
    c.clearBottomLine();
  }
}

}  // namespace

void showRecordDisplay(Session& session) {
  Console& c = console();
  Display d{session};
  d.startAgain();
  bool redisplay = false;
  for (;;) {
    c.clearScreen();
    if (redisplay) {
      writeRecord(c.screen(), session, d.recordNumber);
    } else if (!showNextRecord(d)) {
      continue;
    }
    redisplay = false;
    switch (askRecordChoice(d)) {
      case RecordChoice::Next:
        ++d.recordNumber;
        break;
      case RecordChoice::Print:
        printRecord(d);
        redisplay = true;
        break;
      case RecordChoice::Done:
        d.close();
        c.screen().newLine();
        return;
    }
  }
}

}  // namespace korvinex::main_program
