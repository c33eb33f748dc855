/*
 * Plays a script of key bytes as the keyboard and appends text snapshots of the screen to a log.
 * Keys are read through nextKey, which consumes bytes with take and joins UTF-8 sequences in
 * decodeKey; the calls that only ask about waiting keys look ahead with peek. Both serve the bytes
 * in held_ before those of the input descriptor. Snapshots and the signal path share one
 * formatter, and the signal path logs the last screen the terminal was given, so that screen must
 * outlive its use here.
 */
#include "common/terminal_script.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "common/charset.h"
#include "common/console.h"
#include "common/errors.h"

namespace korvinex {

namespace {

// A zero byte and this byte in front of a key mark it as typed while the program was busy: 00 FE
// 41 is a typed-ahead A. A zero byte followed by anything else starts an extended key.
constexpr uint8_t kTypedAheadMark = 0xFE;

const char* reasonWord(SnapshotReason reason) {
  switch (reason) {
    case SnapshotReason::Key:
      return "key";
    case SnapshotReason::Line:
      return "line";
    case SnapshotReason::Pause:
      return "pause";
    case SnapshotReason::Chain:
      return "chain";
    case SnapshotReason::End:
      return "end";
  }
  return "end";
}

// Appends without allocating (the signal path uses the same code).
struct Writer {
  char* out;
  size_t n = 0;
  void add(char c) {
    // Bytes beyond the limit are dropped, so n never passes kSnapshotMaxBytes; out must have that
    // much room.
    if (n < kSnapshotMaxBytes) out[n++] = c;
  }
  void add(const char* s) {
    while (*s) add(*s++);
  }
  void number(int v) {
    char digits[12];
    int k = 0;
    if (v < 0) {
      add('-');
      v = -v;
    }
    // Digits come out lowest first, 305 as 5, 0, 3, and are added in reverse. The test at the end
    // lets 0 still give one digit.
    do {
      digits[k++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v > 0 && k < 12);
    while (k > 0) add(digits[--k]);
  }
  void utf8(char32_t c) {
    char bytes[4];
    size_t length = encodeUtf8(c, bytes);
    for (size_t i = 0; i < length; ++i) add(bytes[i]);
  }
};

void writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    // An interrupted write has written nothing and is repeated; a short one continues after the
    // bytes already accepted.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a log that cannot be written must not stop the program
    data += n;
    size -= static_cast<size_t>(n);
  }
}

}  // namespace

size_t formatSnapshot(char* out, const char* program, SnapshotReason reason, int count,
                      const ScreenModel& screen, bool attributes) {
  Writer w{out};
  w.add("=== ");
  w.add(program);
  w.add(' ');
  w.add(reasonWord(reason));
  w.add(' ');
  w.number(count);
  w.add(' ');
  w.number(screen.cursorRow);
  w.add(',');
  // A cursor past the last column is logged in the last one: with 80 columns, 80 becomes 79.
  w.number(screen.cursorColumn < kColumns ? screen.cursorColumn : kColumns - 1);
  w.add('\n');
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (int r = 0; r < kRows; ++r) {
    int end = kColumns;
    // A blank that carries a mark is kept. Colour does not count here, so coloured blanks at the
    // end of a row show only in the attribute line.
    while (end > 0 && ScreenModel::glyphOf(screen.at(r, end - 1)) == ' ' &&
           screen.at(r, end - 1).mark == 0)
      --end;
    for (int c = 0; c < end; ++c) {
      const ScreenModel::Cell& cell = screen.at(r, c);
      if (cell.character == kRightHalf) continue;  // the wide character before it covers it
      w.utf8(ScreenModel::glyphOf(cell));
      if (cell.mark != 0) w.utf8(cell.mark);
    }
    w.add('\n');
    if (attributes) {
      for (int c = 0; c < kColumns; ++c) {
        // High half first, so attribute 1F is written as "1F". The loop covers the full width, not
        // just the columns up to end.
        w.add(kHex[screen.at(r, c).attribute >> 4]);
        w.add(kHex[screen.at(r, c).attribute & 15]);
      }
      w.add('\n');
    }
  }
  return w.n;
}

// --- Screen log -----------------------------------------------------------------

ScreenLog::ScreenLog(std::string program, const std::string& path, bool attributes)
    : program_(std::move(program)), attributes_(attributes) {
  // Appending lets programs run one after another share a log, and close-on-exec keeps the
  // descriptor from a chained program. A failed open leaves fd_ negative, which acts like no log.
  if (!path.empty()) fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

ScreenLog::~ScreenLog() {
  if (fd_ >= 0) ::close(fd_);
}

void ScreenLog::write(const ScreenModel& screen, SnapshotReason reason) {
  if (fd_ < 0) return;
  std::string buffer(kSnapshotMaxBytes, '\0');
  size_t n = formatSnapshot(buffer.data(), program_.c_str(), reason, ++count_, screen, attributes_);
  writeAll(fd_, buffer.data(), n);
}

void ScreenLog::writeFromSignal(const ScreenModel& screen, SnapshotReason reason) {
  if (fd_ < 0) return;
  // Static, since the handler may neither allocate nor count on 20178 bytes (128 + 25 * 802) of
  // free stack. It is separate from the buffer in write, which the signal may have interrupted
  // half filled.
  static char buffer[kSnapshotMaxBytes];
  size_t n = formatSnapshot(buffer, program_.c_str(), reason, ++count_, screen, attributes_);
  writeAll(fd_, buffer, n);
}

std::unique_ptr<ScreenLog> ScreenLog::fromEnvironment(std::string program) {
  const char* path = std::getenv("KORVINEX_SCREEN_LOG");
  const char* attrs = std::getenv("KORVINEX_SCREEN_LOG_ATTRS");
  return std::make_unique<ScreenLog>(std::move(program), path ? path : "",
                                     attrs != nullptr && std::strcmp(attrs, "1") == 0);
}

// --- Script terminal --------------------------------------------------------------

namespace {

// The handler gets no argument and finds its terminal here. The terminal constructed last is the
// one registered; the pointer does not own it.
ScriptTerminal* liveScript = nullptr;

}  // namespace

// held_ and log_ are built from the member options_, so options_ must stay declared before them.
ScriptTerminal::ScriptTerminal(Options options)
    : options_(std::move(options)),
      held_(options_.pendingInput),
      log_(std::make_unique<ScreenLog>(options_.program, options_.screenLog,
                                       options_.logAttributes)) {
  struct stat st {};
  // Decides how peek works: a regular file can be read at an offset without moving its position,
  // while other input has to be consumed into held_. A failed fstat counts as not regular.
  regularFile_ = fstat(options_.inputFd, &st) == 0 && S_ISREG(st.st_mode);
  liveScript = this;
  setEmergencyRestore(&ScriptTerminal::onSignal);
}

ScriptTerminal::~ScriptTerminal() {
  // A terminal replaced by a newer one must not remove the newer one's registration.
  if (liveScript == this) {
    liveScript = nullptr;
    setEmergencyRestore(nullptr);
  }
}

ScriptTerminal::Options ScriptTerminal::optionsFromEnvironment(std::string_view program) {
  Options o;
  o.program = std::string(program);
  o.inputFd = STDIN_FILENO;
  if (const char* path = std::getenv("KORVINEX_SCREEN_LOG")) o.screenLog = path;
  const char* attrs = std::getenv("KORVINEX_SCREEN_LOG_ATTRS");
  o.logAttributes = attrs != nullptr && std::strcmp(attrs, "1") == 0;
  const char* delay = std::getenv("KORVINEX_DELAY");
  o.realDelay = delay != nullptr && std::strcmp(delay, "real") == 0;
  if (const char* pending = std::getenv(kPendingInputVariable)) {
    o.pendingInput = decodePendingInput(pending);
    unsetenv(kPendingInputVariable);
  }
  return o;
}

void ScriptTerminal::onSignal() {
  if (liveScript != nullptr && liveScript->lastScreen_ != nullptr)
    liveScript->log_->writeFromSignal(*liveScript->lastScreen_, SnapshotReason::End);
}

// Returns the byte i places after the next one to be taken, as 0 to 255, without delivering it.
// When the input is a pipe this waits until i + 1 bytes are held or the input ends.
int ScriptTerminal::peek(size_t i) {
  if (i < held_.size()) return static_cast<uint8_t>(held_[i]);
  if (regularFile_) {
    // A file is looked at in place, so that nothing is consumed that a
    // chained program has to read. What was looked at is kept until it is
    // taken: a report looks at the keyboard before every record.
    const size_t j = i - held_.size();
    // After resume the position is unknown, so it is asked for again and the old bytes, which
    // belonged to the old position, are dropped.
    if (lookedAtFrom_ < 0) {
      lookedAt_.clear();
      lookedAtFrom_ = lseek(options_.inputFd, 0, SEEK_CUR);
    }
    while (j >= lookedAt_.size()) {
      char block[64];
      // Continues behind what is already kept: from position 100 with 64 bytes kept, the next
      // block starts at 164.
      const off_t from = lookedAtFrom_ + static_cast<off_t>(lookedAt_.size());
      ssize_t n = pread(options_.inputFd, block, sizeof block, from);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return -1;  // the end, looked at again next time: the file may grow
      lookedAt_.append(block, static_cast<size_t>(n));
    }
    return static_cast<uint8_t>(lookedAt_[j]);
  }
  // Reads single bytes, so no more leaves the pipe than was asked for; the rest stays there for a
  // chained program.
  while (held_.size() <= i) {
    unsigned char b = 0;
    ssize_t n = ::read(options_.inputFd, &b, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n != 1) return -1;
    held_ += static_cast<char>(b);
  }
  return static_cast<uint8_t>(held_[i]);
}

int ScriptTerminal::take() {
  if (!held_.empty()) {
    int b = static_cast<uint8_t>(held_[0]);
    held_.erase(0, 1);
    return b;
  }
  for (;;) {
    unsigned char b = 0;
    ssize_t n = ::read(options_.inputFd, &b, 1);
    if (n == 1) {
      // The read moved the file position by one, and the kept bytes must follow: position 100 with
      // "abc" becomes 101 with "bc". Otherwise peek would show a byte already taken.
      if (lookedAtFrom_ >= 0) {
        ++lookedAtFrom_;
        if (!lookedAt_.empty()) lookedAt_.erase(0, 1);
      }
      return b;
    }
    if (n < 0 && errno == EINTR) {
      if (breakRefused()) return 3;  // a refused Ctrl-C interrupts the wait
      continue;
    }
    return -1;
  }
}

[[noreturn]] void ScriptTerminal::scriptEnded() {
  static constexpr char kMessage[] = "key script ended\n";
  writeAll(STDERR_FILENO, kMessage, sizeof kMessage - 1);
  throw ProgramEnd{3};
}

// One key from its first byte. In utf-8 a UTF-8 sequence is one character
// key and any other byte the key of that byte. In cp437 a UTF-8 character is
// taken as its code page 437 byte, one that the PC cannot type is dropped
// (-2).
int ScriptTerminal::decodeKey(int first) {
  // The first byte is already taken, so peek(0) is the second. The others are taken only once the
  // whole sequence has decoded; until then a return of first leaves them to be read as keys of
  // their own.
  if (first >= 0x80 && utf8Charset()) {
    char sequence[4] = {static_cast<char>(first)};
    size_t length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
    for (size_t i = 1; i < length; ++i) {
      int next = peek(i - 1);
      if (next < 0) return first;
      sequence[i] = static_cast<char>(next);
    }
    const Utf8Sequence decoded = decodeUtf8(std::string_view(sequence, length), 0);
    if (decoded.length != length) return first;
    for (size_t i = 1; i < length; ++i) take();
    return characterKey(decoded.character);
  }
  if (first < 0xC2 || first > 0xEF) return first;
  size_t length = first >= 0xE0 ? 3 : 2;
  // Keeps the payload bits of the lead byte, and each following byte adds six: C3 A9 gives 3, then
  // 3 * 64 + 29 hex = E9, which is é.
  char32_t c = static_cast<char32_t>(first & (length == 3 ? 0x0F : 0x1F));
  for (size_t i = 0; i + 1 < length; ++i) {
    int next = peek(i);
    // The end of the script, -1, also fails this test.
    if (next < 0x80 || next > 0xBF) return first;  // not UTF-8: the byte itself
    c = (c << 6) | static_cast<char32_t>(next & 0x3F);
  }
  for (size_t i = 0; i + 1 < length; ++i) take();
  int pc = unicodeToCp437(c);
  return pc >= 0x80 ? pc : -2;
}

// An extended key takes two calls: 00 3B returns 0, then 3B. The flag is tested before any
// decoding, so a scan code of C2 or more is not mistaken for a UTF-8 lead byte.
int ScriptTerminal::nextKey() {
  for (;;) {
    int b = take();
    if (b < 0) scriptEnded();
    if (afterExtendedPrefix_) {  // a scan code is a raw byte
      afterExtendedPrefix_ = false;
      return b;
    }
    if (b == 0 && peek(0) == kTypedAheadMark) {  // a key typed while busy
      take();
      b = take();
      if (b < 0) scriptEnded();
    }
    // Also reached by the byte after a mark, so 00 FE 00 3B is a typed-ahead extended key.
    if (b == 0) {
      afterExtendedPrefix_ = true;
      return 0;
    }
    int key = decodeKey(b);
    if (key != -2) return key;
  }
}

void ScriptTerminal::refresh(const ScreenModel& screen, bool) { lastScreen_ = &screen; }

int ScriptTerminal::readKeyByte() { return nextKey(); }

// Ctrl-C typed while busy acts when the program looks at the keyboard, as
// the signal would have: the end of the program, or a marked break.
void ScriptTerminal::takeTypedAheadBreaks() {
  // Each peek runs only if the one before matched, so a pipe is read no further than needed. After
  // an extended prefix the next byte is a scan code and is left alone.
  while (!afterExtendedPrefix_ && peek(0) == 0 && peek(1) == kTypedAheadMark && peek(2) == 3) {
    take();
    take();
    take();
    // 130 is 128 + 2, the shell's status for a program ended by SIGINT.
    if (!breakRefused()) throw ProgramEnd{130};
    markBreak();
  }
}

bool ScriptTerminal::keyWaiting() {
  if (afterExtendedPrefix_) return true;
  takeTypedAheadBreaks();
  // Unmarked bytes do not count: they stand for keys pressed once the program waits for them.
  return peek(0) == 0 && peek(1) == kTypedAheadMark;
}

void ScriptTerminal::flushTypedAhead() {
  // The zero of an extended key was already delivered; its scan code goes too, or it would be read
  // as a separate key.
  if (afterExtendedPrefix_) {
    afterExtendedPrefix_ = false;
    take();
  }
  takeTypedAheadBreaks();
  while (peek(0) == 0 && peek(1) == kTypedAheadMark) {
    take();
    take();
    // The marked key can span several bytes. decodeKey is called only to take the rest of a UTF-8
    // sequence, so that 00 FE C3 A9 disappears whole.
    int b = take();
    if (b == 0)
      take();  // an extended key: its scan code too
    else if (b > 0)
      decodeKey(b);
    // A Ctrl-C that has now come to the front must act, not be flushed like other keys.
    takeTypedAheadBreaks();
  }
}

bool ScriptTerminal::anyKeyPending() {
  if (afterExtendedPrefix_) return true;
  takeTypedAheadBreaks();
  // Ends the program instead of returning false, so a loop polling for a key cannot run forever on
  // a finished script.
  if (peek(0) < 0) scriptEnded();
  return true;
}

void ScriptTerminal::sleepMs(int ms) {
  if (options_.realDelay && ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void ScriptTerminal::restore() {}

void ScriptTerminal::handOver() {
  // Only held_ has left the input. Bytes in lookedAt_ still lie ahead of the file position, where
  // a chained program reads them itself; passing them too would deliver them twice.
  if (held_.empty())
    unsetenv(kPendingInputVariable);
  else
    setenv(kPendingInputVariable, encodePendingInput(held_).c_str(), 1);
}

std::string ScriptTerminal::pendingInput() { return held_; }

void ScriptTerminal::snapshot(const ScreenModel& screen, SnapshotReason reason) {
  lastScreen_ = &screen;
  log_->write(screen, reason);
}

std::unique_ptr<Terminal> makeScriptTerminal(std::string_view program) {
  installSignalHandlers();
  return std::make_unique<ScriptTerminal>(ScriptTerminal::optionsFromEnvironment(program));
}

}  // namespace korvinex
