// Any key script, any mix of console operations: no crash, the cursor always
// on the screen, and every reveal ending on exactly the saved picture.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "common/console.h"
#include "common/errors.h"
#include "common/terminal_script.h"

namespace {

// Aborts instead of using assert, so a failed check still ends the process as a crash in builds
// with NDEBUG.
void check(bool condition) {
  if (!condition) std::abort();
}

void checkCursor(korvinex::Console& c) {
  const korvinex::ScreenModel& m = c.model();
  check(m.cursorRow >= 0 && m.cursorRow < korvinex::kRows);
  // The column may equal kColumns, one past the last cell, while the row must be a real one.
  check(m.cursorColumn >= 0 && m.cursorColumn <= korvinex::kColumns);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The upper limit keeps the keys below the usual 64 KiB of a Linux pipe, so the write below
  // cannot block while nothing reads yet.
  if (size < 8 || size > 60000) return 0;
  // The first 8 bytes steer the operations and the reveal, the rest are keys.
  const uint8_t* steer = data;
  std::string keys(reinterpret_cast<const char*>(data + 8), size - 8);
  int fds[2];
  if (pipe(fds) != 0) return 0;
  if (write(fds[1], keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
    close(fds[0]);
    close(fds[1]);
    return 0;
  }
  // With the write end closed, reads meet end of file after the last key; left open, they would
  // wait forever.
  close(fds[1]);
  {
    korvinex::ScriptTerminal::Options options;
    options.program = "KFUZZ";
    options.inputFd = fds[0];
    korvinex::Console c(std::make_unique<korvinex::ScriptTerminal>(options), "KFUZZ");
    c.setBreakRefused(steer[0] & 1);

    // A reveal of a region chosen by the steering bytes over a painted screen.
    for (int r = 0; r < korvinex::kRows; ++r)
      for (int col = 0; col < korvinex::kColumns; ++col)
        c.model().at(r, col) = {static_cast<uint8_t>(r * 3 + col), static_cast<uint8_t>(r + col)};
    int top = steer[1] % korvinex::kRows, left = steer[2] % korvinex::kColumns;
    // The modulus is the room left below top, so the region stays on the screen: with 25 rows, top
    // 20 and a byte of 7 give 1 + 7 % 5 = 3 rows.
    int rows = 1 + steer[3] % (korvinex::kRows - top);
    int columns = 1 + steer[4] % (korvinex::kColumns - left);
    std::string region = c.saveRegion(top, left, rows, columns);
    // The cells themselves: the saved form of a cell depends on the
    // character set in use.
    const korvinex::ScreenModel picture = c.model();
    c.clearScreen();
    // The signed cast lets trail run from -3 to 3, as % keeps the sign: 0xFF becomes -1.
    int trail = static_cast<int8_t>(steer[5]) % 4;
    int origin = static_cast<int8_t>(steer[6]);
    check(c.revealRegion(region, {0, trail, steer[7] % 5 - 1, steer[5] & 0x80 ? -1 : 0, origin % 30,
                                  (origin * 7) % 90}) == 0);
    for (int r = top; r < top + rows; ++r)
      for (int col = left; col < left + columns; ++col) {
        check(c.model().at(r, col).character == picture.at(r, col).character);
        check(c.model().at(r, col).attribute == picture.at(r, col).attribute);
      }

    try {
      // Has no exit of its own: the loop ends when a read throws ProgramEnd. Each steering byte
      // returns every 8 steps, and 8 steps move the case by 8 modulo 9, so all nine cases, the
      // reading ones included, come round within 72 steps.
      for (unsigned step = 0;; ++step) {
        switch ((steer[step % 8] + step) % 9) {
          case 0:
            c.readKeys(1 + step % 3);
            break;
          case 1:
            check(c.readLineInput().size() <= 254);
            break;
          case 2:
            c.keyWaiting();
            c.flushKeyboard();
            break;
          case 3:
            c.promptBarReturn();
            c.printAttr("QUESTION ===>", c.barAttribute());
            break;
          case 4:
            // The + 1 avoids a modulo by zero when there are no keys; a start equal to the size is
            // valid for substr and gives an empty string.
            c.screen().text(keys.substr(step % (keys.size() + 1), 90));
            break;
          case 5:
            c.screen().tab(1 + step % 100);
            c.screen().number(
                static_cast<double>(step) - 7.5,
                (step & 1) ? korvinex::AfterNumber::MoreItems : korvinex::AfterNumber::LastItem);
            break;
          case 6:
            c.moveCursor(step % 25, (step * 13) % 80);
            c.beep();
            break;
          case 7:
            c.breakPending();
            c.anyKeyPending();
            break;
          default:
            c.readKey();
            break;
        }
        checkCursor(c);
      }
    } catch (const korvinex::ProgramEnd& end) {
      // 3 is the end of the keys, 130 a Ctrl-C that was not refused.
      check(end.status == 3 || end.status == 130);
    }
    // The break state is reached through free functions, not the Console, and the fuzzer runs many
    // inputs in one process, so it is reset for the next one.
    korvinex::setBreakRefused(false);
    korvinex::takeBreak();
  }
  close(fds[0]);
  return 0;
}
