/*
 * Both functions differ only in their three lines of text; showStop clears the screen, writes them
 * one to a row and adds the record number if there is one.
 */
#include "common/bad_record.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "common/console.h"

namespace korvinex {

namespace {

// Each line must stay under 80 characters: the 80th would wrap the cursor, and newLine would then
// leave an empty row.
constexpr std::array<std::string_view, 3> kMisalignedLines = {
    "# OF KEYS GREATER THAN # OF RECORDS.    SOME RECORDS MAY HAVE",
    "EXTRA COMMA DELIMITERS, UNBALANCED QUOTES, OR WORD PROCESSING",
    "CONTROL CODES SUCH AS '.PA' --  REPAIR FILE AND PROCESS AGAIN",
};
constexpr std::array<std::string_view, 3> kUnwritableLines = {
    "A FIELD HOLDS A DOUBLE QUOTE THAT WOULD NOT READ BACK FROM THE NEW FILE:",
    "THE RECORD WOULD BE CUT OR SHIFTED THERE, SO NOTHING HAS BEEN WRITTEN",
    "--  REPAIR FILE AND PROCESS AGAIN",
};
constexpr std::string_view kFirstSuchRecord = "THE FIRST SUCH RECORD IS RECORD NUMBER ";

void showStop(std::span<const std::string_view> lines, int32_t recordNumber) {
  Console& c = console();
  PrintStatements& out = c.screen();
  c.clearScreen();
  for (std::string_view line : lines) {
    out.text(line);
    out.newLine();
  }
  // A number of 0 or less leaves this sentence out, so a caller without a record to name can pass
  // 0.
  if (recordNumber > 0) {
    out.text(std::string(kFirstSuchRecord) + std::to_string(recordNumber));
    out.newLine();
  }
}

}  // namespace

void showMisalignedRecord(int32_t recordNumber) { showStop(kMisalignedLines, recordNumber); }

void showUnwritableRecord(int32_t recordNumber) { showStop(kUnwritableLines, recordNumber); }

}  // namespace korvinex
