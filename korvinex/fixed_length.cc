/*
 * Settles the record length of a job's output and, for the conversion, copies the input line by
 * line into a file of that length. askOutputForm and convertToFixedLength both get the length from
 * askOutputLength, which relies on longestRecord being set in the session beforehand. The result
 * is kept in outputRecordLength, where 0 stands for variable length.
 */
#include "korvinex/fixed_length.h"

#include <string>
#include <string_view>

#include "common/answers.h"
#include "common/console.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "common/record.h"
#include "common/record_file.h"
#include "korvinex/record_count.h"

namespace korvinex::main_program {

namespace {

constexpr std::string_view kOutputFormHint =
    "TO LATER USE OPTION 9 WITH THE NEW FILE YOU MUST OUTPUT FIXED LENGTH";
constexpr std::string_view kOutputFormPrompt =
    "Output Fixed or Variable length records? (F/V) --===>";
constexpr std::string_view kMinimumLength = "MINIMUM LENGTH REQUIRED IS ";
constexpr std::string_view kLengthPrompt = "What length do you want output records to be? --===>";

constexpr std::string_view kConverting = "CONVERTING RECORDS TO FIXED LENGTH AND WRITING THEM TO ";
constexpr std::string_view kRecordsProcessed = "Records processed = ";
constexpr std::string_view kConverted = " SHOULD NOW BE A FIXED LENGTH RECORDS IMAGE OF ";

constexpr int kBigBuffer = 26;  // buffer units of the long sequential passes

}  // namespace

void askOutputForm(Session& session) {
  Console& c = console();
  c.clearScreen();
  c.moveCursor(20, 0);
  c.printNormal(kOutputFormHint);
  if (askKey(kOutputFormPrompt, "FV") == 'V') {
    session.job.outputRecordLength = 0;
    return;
  }
  session.job.outputRecordLength = askOutputLength(session);
  c.clearScreen();
}

int32_t askOutputLength(const Session& session) {
  Console& c = console();
  // Two bytes more than the longest record, for CR LF: a longest record of 78 gives a minimum of
  // 80.
  int32_t minimum = session.job.longestRecord + 2;
  for (;;) {
    c.moveCursor(22, 0);
    c.screen().text(kMinimumLength);
    c.screen().number(minimum, AfterNumber::LastItem);
    c.screen().newLine();
    const std::string answer = askLine(kLengthPrompt);
    if (answer.empty()) throw BackToMenu{};
    // Stays a double until the range is checked, so that a huge number cannot overflow the cast.
    // The cast cuts off a fraction: 80.9 becomes 80, while 79.9 is refused when the minimum is 80.
    double length = valueOfText(answer);
    // A record longer than the record layer can read back is refused like
    // one below the minimum.
    if (length >= minimum && length < kMaxRecordLength + 1.0) {
      return static_cast<int32_t>(length);
    }
    c.beep();
    c.clearFromRemembered();
  }
}

void convertToFixedLength(Session& session) {
  countRecords(session);
  int32_t length = askOutputLength(session);
  JobParameters& job = session.job;
  job.outputRecordLength = length;

  Console& c = console();
  c.clearScreen();
  c.moveCursor(10, 2);
  c.printNormal(std::string(kConverting) + job.outputFile);
  c.moveCursor(12, 15);
  c.printNormal(kRecordsProcessed);
  c.drawBox(8, 0, 7, 79, 1);

  int output = takeChannel();
  createOutputFile(output, job.outputFile, length, kBigBuffer);
  // Taken after the output file is created: takeChannel returns the first free channel, and would
  // give the same number again while the first was still unopened.
  int input = takeChannel();
  int64_t count = 0;
  try {
    // An input that has gone since it was counted converts as empty.
    if (openIfPresent(input, job.inputFile, 0, kBigBuffer)) {
      RecordLines records(input);
      std::string line;
      while (records.next(line)) {
        ++count;
        // The count only grows, so each number covers the one before it and no old digits are
        // left.
        c.moveCursor(12, 37);
        c.printNormal(std::to_string(count));
        writeLine(output, line);  // "&": filled with blanks to L-2, then CR LF
      }
      closeFile(input);
    }
    // Closed inside the try, so that a RuntimeError raised by the close is handled like one from a
    // write.
    closeFile(output);
  } catch (const RuntimeError&) {
    // A full disk: the error screen follows and the name keeps its old file.
    closeQuietly(input);
    // An output already closed is left alone; one still open is given up with its unfinished copy.
    if (channelOpen(output)) deleteFile(output);
    throw;
  }
  c.moveCursor(18, 0);
  c.printNormal(job.outputFile + std::string(kConverted) + job.inputFile);
  c.delayMs(kMessagePauseMs);
}

}  // namespace korvinex::main_program
