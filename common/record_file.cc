// The channel table and the byte rules of record files. Each channel reads
// and writes through one buffer of 128-byte units that stands for the file
// bytes at bufferOffset; the disk is touched only to load or write out that
// buffer, and items are scanned in place in it.
#include "common/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "common/dos.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "common/work_files.h"

namespace korvinex {
namespace {

constexpr char kCtrlZ = 26;
constexpr size_t kUnit = 128;
constexpr size_t kMaxNameLength = 127;  // the part of a file name that is used
constexpr size_t kNumberItemKept = 50;
// A sequential file is loaded and written in pieces of at least this size,
// whatever units the program asked for: the unit counts were chosen for the
// PC's memory, and a disk call per few kilobytes would halve the speed of
// every pass over a large file. Nothing else depends on the size; a
// fixed-length file keeps its exact buffer, which its record reads rely on.
constexpr size_t kMinSequentialBuffer = 64 * 1024;
size_t sequentialBufferFloor = kMinSequentialBuffer;

struct Channel {
  bool open = false;
  bool endHandler = false;  // belongs to the channel number, not to the file
  int fd = -1;
  std::string path;          // host path, for deleteFile
  int32_t recordLength = 0;  // 0: sequential
  int units = 0;
  std::unique_ptr<char[]> buffer;
  size_t allocated = 0;
  size_t capacity = 0;
  int64_t bufferOffset = 0;  // file offset of buffer[0]
  size_t length = 0;         // bytes of the buffer that stand for file bytes
  size_t pos = 0;            // the current byte within the buffer
  size_t dirtyFrom = 0;      // written bytes not yet on disk: [dirtyFrom, dirtyTo)
  size_t dirtyTo = 0;
  bool readFrom = false;      // a sequential file being read may be written only at its end
  bool atEnd = false;         // the last read met the end; the position is at the end of the data
  bool endUnsettled = false;  // no write yet since the end was met
  // Where the first write after the end cuts the file: the Ctrl-Z the end
  // was met at, or the blank lines after the last record of a data file.
  int64_t ctrlZAt = -1;
  bool afterComma = false;  // the last item read ended at a comma
  bool readOnly = false;    // the file system refused writing: every write is "DW"
  std::string line;         // a line being built for writing
  std::string finalPath;    // an unfinished output: the name it will replace
  std::string gathered;     // a line readLineView had to put together
  size_t noCtrlZUntil = 0;  // readLineView: no Ctrl-Z lies from the position up to here
  uint64_t opening = 0;     // which open or create of the channel this is
};

// The one channel table. Should a program end without closing a channel,
// its written bytes still reach the file when the table goes away.
struct ChannelTable {
  std::array<Channel, kChannelCount + 1> slots;
  Channel& operator[](int channel) { return slots[static_cast<size_t>(channel)]; }
  ~ChannelTable();
};
std::string lastCode;  // made before the table, so that its last flush may still set it
ChannelTable channels;

// The temporary files of unfinished outputs, as plain C strings that a signal
// handler may pass to unlink: an empty string is a free slot.
constexpr size_t kPathRoom = 4096;
char unfinishedOutputs[kChannelCount + 1][kPathRoom];

void rememberUnfinished(int channel, const std::string& path) {
  char* slot = unfinishedOutputs[channel];
  slot[0] = '\0';
  if (path.size() < kPathRoom) std::memcpy(slot, path.c_str(), path.size() + 1);
}

void forgetUnfinished(int channel) { unfinishedOutputs[channel][0] = '\0'; }

int64_t defaultDiskWrite(int fd, const char* data, size_t size, int64_t offset) {
  return ::pwrite(fd, data, size, offset);
}
DiskWriteFunction diskWrite = defaultDiskWrite;

int defaultDiskOpen(const char* path, int flags) { return ::open(path, flags); }
DiskOpenFunction diskOpen = defaultDiskOpen;

[[noreturn]] void fail(const char* code) {
  lastCode = code;
  throw RuntimeError{code};
}

// The byte classes item scanning stops at.
enum ByteClass : uint8_t { kOrdinary, kComma, kCr, kLf, kEndMark, kQuote };

// Within quotes a comma is data and the closing quote stops the value.
constexpr std::array<uint8_t, 256> byteClasses(bool quoted) {
  std::array<uint8_t, 256> table{};
  table['\r'] = kCr;
  table['\n'] = kLf;
  table[static_cast<unsigned char>(kCtrlZ)] = kEndMark;
  if (quoted) {
    table['"'] = kQuote;
  } else {
    table[','] = kComma;
  }
  return table;
}
constexpr std::array<uint8_t, 256> kPlainClasses = byteClasses(false);
constexpr std::array<uint8_t, 256> kQuotedClasses = byteClasses(true);

// The first byte at or after FROM and before LIMIT that is not ordinary in
// CLASSES (whose other stop besides CR, LF and Ctrl-Z is SEPARATOR), or LIMIT.
// Most items end within the first 16 bytes, so those are tested at once.
inline size_t findStop(const char* bytes, size_t from, size_t limit,
                       const std::array<uint8_t, 256>& classes, char separator) {
#ifdef __SSE2__
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i ctrlZ = _mm_set1_epi8(kCtrlZ);
  const __m128i other = _mm_set1_epi8(separator);
  while (from + 16 <= limit) {
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + from));
    __m128i hits =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf)),
                     _mm_or_si128(_mm_cmpeq_epi8(block, ctrlZ), _mm_cmpeq_epi8(block, other)));
    int mask = _mm_movemask_epi8(hits);
    if (mask != 0) return from + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    from += 16;
  }
#else
  (void)separator;
#endif
  while (from < limit && classes[static_cast<unsigned char>(bytes[from])] == kOrdinary) ++from;
  return from;
}

void checkNumber(int channel) {
  if (channel < 1 || channel > kChannelCount) fail("NF");
}

Channel& openChannel(int channel) {
  checkNumber(channel);
  Channel& c = channels[channel];
  if (!c.open) fail("FU");
  return c;
}

int64_t position(const Channel& c) { return c.bufferOffset + static_cast<int64_t>(c.pos); }

// Writes the buffer's unwritten bytes at the offset they belong to. They are
// dropped when the disk refuses them, so that one full disk is reported once.
void flush(Channel& c) {
  if (c.dirtyTo <= c.dirtyFrom) return;
  const char* data = c.buffer.get() + c.dirtyFrom;
  size_t remaining = c.dirtyTo - c.dirtyFrom;
  int64_t offset = c.bufferOffset + static_cast<int64_t>(c.dirtyFrom);
  c.dirtyFrom = c.dirtyTo = 0;
  while (remaining > 0) {
    int64_t written = diskWrite(c.fd, data, remaining, offset);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) fail("DW");
    data += written;
    remaining -= static_cast<size_t>(written);
    offset += written;
  }
}

// Loads the buffer from the current position; false at the physical end. A
// read error counts as the end, as it always has.
bool refill(Channel& c) {
  flush(c);
  int64_t offset = position(c);
  ssize_t got;
  do {
    got = ::pread(c.fd, c.buffer.get(), c.capacity, offset);
  } while (got < 0 && errno == EINTR);
  c.bufferOffset = offset;
  c.pos = 0;
  c.length = got > 0 ? static_cast<size_t>(got) : 0;
  c.noCtrlZUntil = 0;
  return c.length > 0;
}

bool available(Channel& c) { return c.pos < c.length || refill(c); }

// The read met the end of the data: the position stays before the Ctrl-Z (or
// at the physical end), and control goes to the end handler or to "EF".
[[noreturn]] void meetEnd(int channel, Channel& c, bool atCtrlZ) {
  c.atEnd = true;
  c.endUnsettled = true;
  c.afterComma = false;
  c.ctrlZAt = atCtrlZ ? position(c) : -1;
  if (c.endHandler) throw EndOfFile{channel};
  fail("EF");
}

// The byte before the current position, or -1 at the start of the file.
int previousByte(Channel& c) {
  if (c.pos > 0) return static_cast<unsigned char>(c.buffer[c.pos - 1]);
  int64_t offset = position(c);
  if (offset == 0) return -1;
  unsigned char byte;
  if (::pread(c.fd, &byte, 1, offset - 1) != 1) return -1;
  return byte;
}

// N bytes were written at the current position: they are unwritten data now.
inline void markWritten(Channel& c, size_t n) {
  if (c.dirtyTo <= c.dirtyFrom) {
    c.dirtyFrom = c.pos;
    c.dirtyTo = c.pos + n;
  } else {
    c.dirtyFrom = std::min(c.dirtyFrom, c.pos);
    c.dirtyTo = std::max(c.dirtyTo, c.pos + n);
  }
  c.pos += n;
  c.length = std::max(c.length, c.pos);
  c.noCtrlZUntil = 0;
}

inline void put(Channel& c, const char* data, size_t size);

// Every write passes here first. On a sequential file that has been read,
// only the end may be written. The first write after the end was met drops
// what lay after a Ctrl-Z (it would otherwise come back as records once the
// Ctrl-Z is overwritten) and ends a last line that had no line end, so that
// the new line does not run on from it.
void beginWrite(Channel& c) {
  if (c.readOnly) fail("DW");
  if (c.recordLength == 0 && c.readFrom && !c.atEnd) {
    // Where the data ends the write is an append, whether or not a read has
    // met the end yet; anywhere else it would overwrite records.
    bool physicalEnd = !available(c);
    if (!physicalEnd && c.buffer[c.pos] != kCtrlZ) fail("WR");
    c.atEnd = true;
    c.endUnsettled = true;
    c.ctrlZAt = physicalEnd ? -1 : position(c);
  }
  if (!c.endUnsettled) return;
  c.endUnsettled = false;
  if (c.ctrlZAt >= 0 && c.ctrlZAt == position(c)) {
    flush(c);
    if (::ftruncate(c.fd, c.ctrlZAt) != 0) fail("DW");
    c.length = c.pos;
  }
  c.ctrlZAt = -1;
  {
    // A fixed-length file whose last record has no line end gets one too,
    // so that the new record lies on the grid after it.
    int last = previousByte(c);
    if (last == '\r') {
      put(c, "\n", 1);
    } else if (last != -1 && last != '\n') {
      put(c, "\r\n", 2);
    }
  }
}

void putSlow(Channel& c, const char* data, size_t size) {
  while (size > 0) {
    if (c.pos == c.capacity) {
      flush(c);
      c.bufferOffset += static_cast<int64_t>(c.pos);
      c.pos = 0;
      c.length = 0;
    }
    size_t n = std::min(size, c.capacity - c.pos);
    std::memcpy(c.buffer.get() + c.pos, data, n);
    markWritten(c, n);
    data += n;
    size -= n;
  }
}

// Bytes into the buffer at the current position; a full buffer goes to disk
// first.
inline void put(Channel& c, const char* data, size_t size) {
  if (size <= c.capacity - c.pos) {
    std::memcpy(c.buffer.get() + c.pos, data, size);
    markWritten(c, size);
  } else {
    putSlow(c, data, size);
  }
}

void checkTextLength(size_t size) {
  if (size > static_cast<size_t>(kMaxTextLength)) fail("OM");
}

// Writes one line and its end: CR LF on a sequential file; on a fixed-length
// file the line filled with spaces to L-2 first ("ER" when longer).
void putLine(Channel& c, std::string_view text) {
  if (c.recordLength > 0) {
    size_t data = static_cast<size_t>(c.recordLength) - 2;
    if (text.size() > data) fail("ER");
    beginWrite(c);
    put(c, text.data(), text.size());
    static constexpr char kSpaces[64] = {
        ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
        ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
        ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
        ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    for (size_t fill = data - text.size(); fill > 0;) {
      size_t n = std::min(fill, sizeof kSpaces);
      put(c, kSpaces, n);
      fill -= n;
    }
  } else {
    beginWrite(c);
    put(c, text.data(), text.size());
  }
  put(c, "\r\n", 2);
}

// How an item ended.
enum class ItemEnd { Comma, LineEnd, EndOfData };

// Consumes the terminator at the current position (class CLASS) and says how
// the item ended. A CR takes the LF after it; a lone CR ends the item alone,
// so that a file with CR line ends loses no byte.
ItemEnd takeTerminator(Channel& c, uint8_t byteClass) {
  switch (byteClass) {
    case kComma:
      ++c.pos;
      return ItemEnd::Comma;
    case kCr:
      ++c.pos;
      if (available(c) && c.buffer[c.pos] == '\n') ++c.pos;
      return ItemEnd::LineEnd;
    case kLf:
      if (c.recordLength > 0) fail("RE");
      ++c.pos;
      return ItemEnd::LineEnd;
    default:
      return ItemEnd::EndOfData;  // Ctrl-Z: stays for the next read to meet
  }
}

// The end of the bytes an item may use within the buffer: the buffer's data,
// and on a fixed-length file no further than the end of the record.
size_t scanLimit(const Channel& c, int64_t recordEnd) {
  if (recordEnd - c.bufferOffset < static_cast<int64_t>(c.length)) {
    return static_cast<size_t>(std::max<int64_t>(recordEnd - c.bufferOffset, 0));
  }
  return c.length;
}

int64_t recordEndOf(const Channel& c) {
  if (c.recordLength == 0) return std::numeric_limits<int64_t>::max();
  int64_t at = position(c);
  return (at / c.recordLength + 1) * c.recordLength;
}

// Skips bytes up to the item's terminator: the rest of a quoted item after
// its closing quote.
ItemEnd skipToTerminator(Channel& c, int64_t recordEnd) {
  for (;;) {
    if (!available(c)) return ItemEnd::EndOfData;
    size_t limit = scanLimit(c, recordEnd);
    if (c.pos >= limit) fail("RE");
    const char* bytes = c.buffer.get();
    size_t i = findStop(bytes, c.pos, limit, kPlainClasses, ',');
    c.pos = i;
    if (i < limit) return takeTerminator(c, kPlainClasses[static_cast<unsigned char>(bytes[i])]);
  }
}

// A character item into VALUE (cleared by the caller).
void scanTextItem(int channel, Channel& c, std::string& value) {
  value.clear();
  c.readFrom = true;
  if (!available(c) || c.buffer[c.pos] == kCtrlZ) {
    bool atCtrlZ = c.pos < c.length;
    // A line ending in a comma holds one more, empty, item, also at the end
    // of a file without a last line end.
    if (c.afterComma) {
      c.afterComma = false;
      return;
    }
    meetEnd(channel, c, atCtrlZ);
  }
  c.atEnd = false;
  int64_t recordEnd = recordEndOf(c);
  const auto* classes = &kPlainClasses;
  char separator = ',';
  if (c.buffer[c.pos] == '"') {
    classes = &kQuotedClasses;
    separator = '"';
    ++c.pos;
  }
  ItemEnd end = ItemEnd::EndOfData;
  for (;;) {
    if (!available(c)) break;
    size_t limit = scanLimit(c, recordEnd);
    if (c.pos >= limit) fail("RE");
    const char* bytes = c.buffer.get();
    size_t i = findStop(bytes, c.pos, limit, *classes, separator);
    if (i > c.pos) {
      checkTextLength(value.size() + (i - c.pos));
      value.append(bytes + c.pos, i - c.pos);
      c.pos = i;
    }
    if (i == limit) continue;
    uint8_t byteClass = (*classes)[static_cast<unsigned char>(bytes[i])];
    if (byteClass == kQuote) {
      ++c.pos;
      end = skipToTerminator(c, recordEnd);
    } else {
      end = takeTerminator(c, byteClass);
    }
    break;
  }
  c.afterComma = end == ItemEnd::Comma;
}

// A numeric item's characters without spaces, at most 50 kept.
std::string scanNumberItem(int channel, Channel& c) {
  char kept[kNumberItemKept];
  size_t count = 0;
  c.readFrom = true;
  if (!available(c) || c.buffer[c.pos] == kCtrlZ) {
    bool atCtrlZ = c.pos < c.length;
    if (c.afterComma) {
      c.afterComma = false;
      return std::string();
    }
    meetEnd(channel, c, atCtrlZ);
  }
  c.atEnd = false;
  int64_t recordEnd = recordEndOf(c);
  ItemEnd end = ItemEnd::EndOfData;
  for (;;) {
    if (!available(c)) break;
    size_t limit = scanLimit(c, recordEnd);
    if (c.pos >= limit) fail("RE");
    char byte = c.buffer[c.pos];
    uint8_t byteClass = kPlainClasses[static_cast<unsigned char>(byte)];
    if (byteClass != kOrdinary) {
      end = takeTerminator(c, byteClass);
      break;
    }
    if (byte != ' ' && count < kNumberItemKept) kept[count++] = byte;
    ++c.pos;
  }
  c.afterComma = end == ItemEnd::Comma;
  return std::string(kept, count);
}

void scanSequentialLine(int channel, Channel& c, std::string& line) {
  for (;;) {
    if (!available(c)) break;
    const char* bytes = c.buffer.get();
    const char* from = bytes + c.pos;
    size_t size = c.length - c.pos;
    const void* lf = std::memchr(from, '\n', size);
    const void* ctrlZ = std::memchr(from, kCtrlZ, lf ? static_cast<const char*>(lf) - from : size);
    const char* stop = ctrlZ ? static_cast<const char*>(ctrlZ)
                       : lf  ? static_cast<const char*>(lf)
                             : from + size;
    // One byte over the limit may be the CR that the line end removes.
    if (line.size() + (stop - from) > static_cast<size_t>(kMaxTextLength) + 1) fail("OM");
    line.append(from, stop);
    c.pos += stop - from;
    if (ctrlZ) break;
    if (lf) {
      ++c.pos;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      checkTextLength(line.size());
      return;
    }
  }
  // The end of the data: a last line without a line end is delivered, and
  // the next read meets the end.
  if (line.empty()) meetEnd(channel, c, c.pos < c.length);
  if (line.back() == '\r') line.pop_back();
  checkTextLength(line.size());
}

void scanFixedLine(int channel, Channel& c, std::string& line) {
  size_t data = static_cast<size_t>(c.recordLength) - 2;
  bool atCtrlZ = false;
  while (line.size() < data) {
    if (!available(c)) break;
    const char* from = c.buffer.get() + c.pos;
    size_t size = std::min(c.length - c.pos, data - line.size());
    const void* ctrlZ = std::memchr(from, kCtrlZ, size);
    size_t take = ctrlZ ? static_cast<const char*>(ctrlZ) - from : size;
    line.append(from, take);
    c.pos += take;
    if (ctrlZ) {
      atCtrlZ = true;
      break;
    }
  }
  if (line.size() < data) {
    // A record cut short by the end of the data is delivered as far as it goes.
    if (line.empty()) meetEnd(channel, c, atCtrlZ);
    return;
  }
  for (int skip = 0; skip < 2 && available(c); ++skip) ++c.pos;
}

void checkRecordLength(int32_t recordLength) {
  if (recordLength < 0 || (recordLength > 0 && recordLength < 3) ||
      recordLength > kMaxRecordLength) {
    fail("OM");
  }
}

// Prepares a channel for a freshly opened file.
uint64_t openings = 0;  // opens and creates so far, over every channel

void attach(Channel& c, int fd, std::string path, int32_t recordLength, int units) {
  c.open = true;
  c.opening = ++openings;
  c.fd = fd;
  c.path = std::move(path);
  c.recordLength = recordLength;
  c.units = units;
  if (recordLength == 0) {
    c.capacity = std::max(static_cast<size_t>(units) * kUnit, sequentialBufferFloor);
  } else if (units == 1) {
    c.capacity = static_cast<size_t>(recordLength);
  } else {
    c.capacity = static_cast<size_t>(units) * kUnit;
  }
  if (c.allocated < c.capacity) {
    c.buffer = std::make_unique<char[]>(c.capacity);
    c.allocated = c.capacity;
  }
  c.bufferOffset = 0;
  c.length = c.pos = 0;
  c.dirtyFrom = c.dirtyTo = 0;
  c.readFrom = c.atEnd = c.endUnsettled = c.afterComma = false;
  c.readOnly = false;
  c.ctrlZAt = -1;
}

void checkOpenArguments(int channel, int32_t recordLength, int bufferUnits) {
  checkNumber(channel);
  if (channels[channel].open) fail("DF");
  if (bufferUnits < 1 || bufferUnits > 128) fail("BN");
  checkRecordLength(recordLength);
}

std::string channelPath(std::string_view name) {
  return hostPath(name.substr(0, std::min(name.size(), kMaxNameLength)));
}

// Frees the channel; the file's descriptor is closed, its buffer kept for reuse.
void detach(Channel& c) {
  c.open = false;
  c.endHandler = false;
  c.fd = -1;
  c.dirtyFrom = c.dirtyTo = 0;
  c.finalPath.clear();
}

// The channel's number in the table.
int numberOf(const Channel& c) { return static_cast<int>(&c - &channels.slots[0]); }

// An unfinished output goes: its temporary file is removed, the name it was
// to replace is left as it was.
void abandon(Channel& c) {
  ::close(c.fd);
  ::unlink(c.path.c_str());
  forgetUnfinished(numberOf(c));
  detach(c);
}

// Puts an output's temporary file in place of its name, with the mode of the
// file it replaces (a new one keeps the mode it was created with). "DW" when
// the rename fails; the temporary file is then abandoned by the caller.
void putInPlace(Channel& c) {
  struct stat old;
  if (::stat(c.finalPath.c_str(), &old) == 0) (void)::fchmod(c.fd, old.st_mode & 07777);
  if (::rename(c.path.c_str(), c.finalPath.c_str()) != 0) fail("DW");
  forgetUnfinished(numberOf(c));
  c.path = c.finalPath;
  c.finalPath.clear();
}

// The folder part of a host path ("." for a bare name).
std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A temporary name for an output beside the file it replaces. It ends in
// ".$$$" like every work file, so that one left by a killed program is seen
// for what it is.
std::string temporaryOutputName(unsigned attempt) {
  static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  unsigned value = static_cast<unsigned>(::getpid()) * 7919u + attempt * 104729u;
  std::string name(kTemporaryOutputPrefix);
  for (int i = 0; i < 3; ++i) {
    name += kDigits[value % 36];
    value /= 36;
  }
  return name + ".$$$";
}

// Room for any number text.
constexpr size_t kNumberTextRoom = 48;

// The free number text of an integer or real item into OUT (kNumberTextRoom
// bytes); returns its length. When the shortest text that gives a real back
// has at most 12 significant digits and the value lies in the plain-decimal
// range, that text is the free format itself (rounding the value to 12
// digits lands on it); this spares the general conversion on the common
// amounts such as 1234.56.
size_t numberTextInto(char* out, const Item& item) {
  if (const auto* integer = std::get_if<int32_t>(&item)) {
    return static_cast<size_t>(std::to_chars(out, out + kNumberTextRoom, *integer).ptr - out);
  }
  double value = std::get<double>(item);
  double magnitude = std::fabs(value);
  // Amounts in cents: when value is exactly the double nearest to c/100 and
  // has at most 12 digits, its text is c/100 itself.
  if (magnitude >= 0.01 && magnitude < 1e9) {
    double cents = std::nearbyint(value * 100);
    if (cents / 100 == value) {
      char* p = out;
      int64_t whole = static_cast<int64_t>(cents);
      if (whole < 0) {
        *p++ = '-';
        whole = -whole;
      }
      p = std::to_chars(p, out + kNumberTextRoom, whole / 100).ptr;
      int fraction = static_cast<int>(whole % 100);
      if (fraction != 0) {
        *p++ = '.';
        *p++ = static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) *p++ = static_cast<char>('0' + fraction % 10);
      }
      return static_cast<size_t>(p - out);
    }
  }
  if (magnitude >= 0.01 && magnitude < 1e12) {
    auto result = std::to_chars(out, out + kNumberTextRoom, value, std::chars_format::fixed);
    if (result.ec == std::errc()) {
      int significant = 0;
      bool leading = true;
      for (const char* p = out; p < result.ptr; ++p) {
        if (*p < '0' || *p > '9') continue;
        if (leading && *p == '0') continue;
        leading = false;
        ++significant;
      }
      if (significant <= 12) return static_cast<size_t>(result.ptr - out);
    }
  }
  std::string text = numberText(value);
  size_t size = std::min(text.size(), kNumberTextRoom);
  std::memcpy(out, text.data(), size);
  return size;
}

// At least N free bytes in the buffer from the current position: a buffer
// with less goes to disk first and the next one starts here.
void makeRoom(Channel& c, size_t n) {
  if (c.capacity - c.pos >= n) return;
  flush(c);
  c.bufferOffset += static_cast<int64_t>(c.pos);
  c.pos = 0;
  c.length = 0;
}

ChannelTable::~ChannelTable() {
  for (Channel& c : slots) {
    if (!c.open) continue;
    if (!c.finalPath.empty()) {
      // Nobody closed this output: it never became complete.
      ::close(c.fd);
      ::unlink(c.path.c_str());
      c.open = false;
      continue;
    }
    try {
      flush(c);
    } catch (const RuntimeError&) {
      // Nothing is left to report to at this point.
    }
    ::close(c.fd);
    c.open = false;
  }
}

}  // namespace

void openFile(int channel, std::string_view name, int32_t recordLength, int bufferUnits) {
  checkOpenArguments(channel, recordLength, bufferUnits);
  std::string path = channelPath(name);
  int fd = path.empty() ? -1 : diskOpen(path.c_str(), O_RDWR | O_CLOEXEC);
  bool readOnly = false;
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
    // A file the user may read but not write (a read-only file, a read-only
    // disk) can still be sorted, selected and listed; only a write to it
    // fails, and that one is reported.
    fd = diskOpen(path.c_str(), O_RDONLY | O_CLOEXEC);
    readOnly = fd >= 0;
  }
  if (fd < 0) {
    if (channels[channel].endHandler) throw EndOfFile{channel};
    fail("OE");
  }
  attach(channels[channel], fd, std::move(path), recordLength, bufferUnits);
  channels[channel].readOnly = readOnly;
}

void createFile(int channel, std::string_view name, int32_t recordLength, int bufferUnits) {
  checkOpenArguments(channel, recordLength, bufferUnits);
  std::string path = channelPath(name);
  // A device, a pipe or a folder under the name is never truncated.
  if (path.empty() || !isDataFileOrAbsent(name)) fail("ME");
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) fail("ME");
  attach(channels[channel], fd, std::move(path), recordLength, bufferUnits);
}

void createOutputFile(int channel, std::string_view name, int32_t recordLength, int bufferUnits) {
  checkOpenArguments(channel, recordLength, bufferUnits);
  std::string path = channelPath(name);
  if (path.empty()) fail("ME");
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    // Only a data file is replaced, and only one the user may write: DOS
    // would refuse to create over a read-only file.
    if (!S_ISREG(st.st_mode) || ::access(path.c_str(), W_OK) != 0) fail("ME");
  } else if (errno != ENOENT) {
    fail("ME");
  }
  const std::string folder = folderOf(path);
  int fd = -1;
  std::string temporary;
  for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = folder + "/" + temporaryOutputName(attempt);
    fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) fail("ME");
  Channel& c = channels[channel];
  attach(c, fd, temporary, recordLength, bufferUnits);
  c.finalPath = std::move(path);
  rememberUnfinished(channel, temporary);
}

void commitOutputFile(int channel) {
  Channel& c = openChannel(channel);
  if (c.finalPath.empty()) return;
  flush(c);
  putInPlace(c);
}

bool isDataFileOrAbsent(std::string_view name) {
  std::string path = channelPath(name);
  struct stat st;
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return true;
  return S_ISREG(st.st_mode);
}

void setEndHandler(int channel) {
  checkNumber(channel);
  channels[channel].endHandler = true;
}

void clearEndHandler(int channel) {
  checkNumber(channel);
  channels[channel].endHandler = false;
}

void readItem(int channel, std::string& value) {
  value.clear();
  Channel& c = openChannel(channel);
  scanTextItem(channel, c, value);
}

std::string readItem(int channel) {
  std::string value;
  readItem(channel, value);
  return value;
}

int32_t readIntegerItem(int channel) {
  Channel& c = openChannel(channel);
  return parseIntegerItem(scanNumberItem(channel, c));
}

double readRealItem(int channel) {
  Channel& c = openChannel(channel);
  return parseNumber(scanNumberItem(channel, c));
}

void readLine(int channel, std::string& line) {
  line.clear();
  Channel& c = openChannel(channel);
  c.readFrom = true;
  c.afterComma = false;
  if (c.recordLength > 0) {
    scanFixedLine(channel, c, line);
  } else {
    scanSequentialLine(channel, c, line);
  }
  c.atEnd = false;
}

std::string_view readLineView(int channel) {
  Channel& c = openChannel(channel);
  if (c.recordLength > 0 &&
      c.length - std::min(c.pos, c.length) >= static_cast<size_t>(c.recordLength)) {
    // The whole record lies in the buffer: given where it stands, unless a
    // Ctrl-Z inside it ends the data there. The buffer is looked through for
    // a Ctrl-Z once, not record by record.
    const char* data = c.buffer.get() + c.pos;
    const size_t size = static_cast<size_t>(c.recordLength) - 2;
    if (c.pos + size > c.noCtrlZUntil) {
      const size_t from = std::max(c.pos, c.noCtrlZUntil);
      const void* ctrlZ = std::memchr(c.buffer.get() + from, kCtrlZ, c.length - from);
      c.noCtrlZUntil =
          ctrlZ ? static_cast<size_t>(static_cast<const char*>(ctrlZ) - c.buffer.get()) : c.length;
    }
    if (c.pos + size <= c.noCtrlZUntil) {
      c.readFrom = true;
      c.afterComma = false;
      c.atEnd = false;
      c.pos += static_cast<size_t>(c.recordLength);
      return std::string_view(data, size);
    }
  }
  readLine(channel, c.gathered);
  return c.gathered;
}

std::string readLine(int channel) {
  std::string line;
  readLine(channel, line);
  return line;
}

int readByte(int channel) {
  Channel& c = openChannel(channel);
  c.readFrom = true;
  c.afterComma = false;
  if (!available(c)) meetEnd(channel, c, false);
  c.atEnd = false;
  return static_cast<unsigned char>(c.buffer[c.pos++]);
}

void writeItems(int channel, std::span<const Item> items) {
  Channel& c = openChannel(channel);
  size_t bound = 2;
  for (const Item& item : items) {
    if (const auto* text = std::get_if<std::string>(&item)) {
      checkTextLength(text->size());
      bound += text->size() + 3;
    } else {
      bound += kNumberTextRoom + 1;
    }
  }
  if (c.recordLength == 0 && bound <= c.capacity) {
    // The line is put together in place in the buffer.
    beginWrite(c);
    makeRoom(c, bound);
    char* start = c.buffer.get() + c.pos;
    char* out = start;
    for (size_t i = 0; i < items.size(); ++i) {
      if (i > 0) *out++ = ',';
      if (const auto* text = std::get_if<std::string>(&items[i])) {
        *out++ = '"';
        std::memcpy(out, text->data(), text->size());
        out += text->size();
        *out++ = '"';
      } else {
        out += numberTextInto(out, items[i]);
      }
    }
    *out++ = '\r';
    *out++ = '\n';
    markWritten(c, static_cast<size_t>(out - start));
    return;
  }
  std::string& line = c.line;
  line.clear();
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) line += ',';
    if (const auto* text = std::get_if<std::string>(&items[i])) {
      line += '"';
      line += *text;
      line += '"';
    } else {
      char number[kNumberTextRoom];
      line.append(number, numberTextInto(number, items[i]));
    }
  }
  putLine(c, line);
}

void writeItems(int channel, std::initializer_list<Item> items) {
  writeItems(channel, std::span<const Item>(items.begin(), items.size()));
}

void writeFormatted(int channel, std::string_view format, std::span<const FormatValue> values) {
  Channel& c = openChannel(channel);
  std::string& line = c.line;
  line.clear();
  bool allText = true;
  for (const FormatValue& value : values) {
    if (const auto* text = std::get_if<std::string>(&value)) {
      checkTextLength(text->size());
    } else {
      allText = false;
    }
  }
  if (format == "&" && allText) {
    // The whole-record case: every value whole, one after another.
    for (const FormatValue& value : values) line += std::get<std::string>(value);
  } else {
    try {
      line = formatValues(format, values, FormatTarget::File);
    } catch (const RuntimeError& error) {
      lastCode = error.code;
      throw;
    }
  }
  putLine(c, line);
}

void writeFormatted(int channel, std::string_view format,
                    std::initializer_list<FormatValue> values) {
  writeFormatted(channel, format, std::span<const FormatValue>(values.begin(), values.size()));
}

void writeLine(int channel, std::string_view text) {
  Channel& c = openChannel(channel);
  checkTextLength(text.size());
  putLine(c, text);
}

void writeLineThrough(int channel, std::string_view text) {
  Channel& c = openChannel(channel);
  flush(c);
  const int64_t start = position(c);
  struct stat st;
  const bool sized = ::fstat(c.fd, &st) == 0;
  // Where the data ended (a file being created, or one read or positioned to
  // its end) the line is added; elsewhere it overwrites a record in place.
  const bool adding = c.atEnd || (sized && start >= static_cast<int64_t>(st.st_size));
  const bool unsettled = c.endUnsettled;
  try {
    putLine(c, text);
    flush(c);
  } catch (const RuntimeError& error) {
    if (error.code != "DW" || !adding || c.readOnly) throw;
    // The file ends with its last whole line again; the channel stands there.
    (void)::ftruncate(c.fd, start);
    c.bufferOffset = start;
    c.pos = c.length = 0;
    c.dirtyFrom = c.dirtyTo = 0;
    c.atEnd = true;
    c.endUnsettled = unsettled;
    c.ctrlZAt = -1;
    throw;
  }
}

void writeRaw(int channel, std::string_view bytes) {
  Channel& c = openChannel(channel);
  beginWrite(c);
  put(c, bytes.data(), bytes.size());
}

void seekRecord(int channel, int32_t k) {
  Channel& c = openChannel(channel);
  if (c.recordLength == 0) fail("RU");
  if (c.units > 1) fail("RB");
  if (k < 1) fail("IR");
  flush(c);
  c.bufferOffset = static_cast<int64_t>(k - 1) * c.recordLength;
  c.pos = c.length = 0;
  c.atEnd = c.endUnsettled = c.afterComma = false;
  c.ctrlZAt = -1;
}

int seekAppend(int channel) {
  Channel& c = openChannel(channel);
  flush(c);
  struct stat st;
  if (::fstat(c.fd, &st) != 0) return -1;
  c.bufferOffset = std::max<int64_t>(0, static_cast<int64_t>(st.st_size) - 129);
  c.pos = c.length = 0;
  c.readFrom = true;
  c.afterComma = false;
  while (available(c)) {
    const void* ctrlZ = std::memchr(c.buffer.get() + c.pos, kCtrlZ, c.length - c.pos);
    if (ctrlZ) {
      c.pos = static_cast<const char*>(ctrlZ) - c.buffer.get();
      break;
    }
    c.pos = c.length;
  }
  c.atEnd = true;
  c.endUnsettled = true;
  c.ctrlZAt = c.pos < c.length ? position(c) : -1;
  return 0;
}

void appendAfterLastRecord(int channel) {
  Channel& c = openChannel(channel);
  if (!c.atEnd) return;
  flush(c);
  // Back over the line ends and Ctrl-Z bytes the data ends with, however
  // many, in blocks; the earliest Ctrl-Z among them is where a reader stops.
  const int64_t end = position(c);
  int64_t last = end;  // just after the last byte of the last record
  int64_t firstCtrlZ = -1;
  char block[4096];
  while (last > 0) {
    const int64_t from = std::max<int64_t>(0, last - static_cast<int64_t>(sizeof block));
    const ssize_t got = ::pread(c.fd, block, static_cast<size_t>(last - from), from);
    if (got != last - from) return;  // unreadable: the end stays where it was met
    int64_t i = got;
    while (i > 0 && (block[i - 1] == '\r' || block[i - 1] == '\n' || block[i - 1] == kCtrlZ)) {
      if (block[i - 1] == kCtrlZ) firstCtrlZ = from + i - 1;
      --i;
    }
    last = from + i;
    if (i > 0) break;
  }
  int64_t cut;
  if (last == 0) {
    // No record at all: line ends before the first Ctrl-Z stay as they are.
    if (firstCtrlZ < 0) return;
    cut = firstCtrlZ;
  } else {
    // The last record keeps its own line end (CR LF, a bare LF, or a CR that
    // the first write completes); what follows it is no record.
    char after[2] = {};
    const ssize_t got = ::pread(c.fd, after, std::min<int64_t>(2, end - last), last);
    cut = last;
    if (got >= 1 && after[0] == '\n') cut += 1;
    if (got >= 1 && after[0] == '\r') cut += got == 2 && after[1] == '\n' ? 2 : 1;
  }
  if (cut == end) return;
  c.bufferOffset = cut;
  c.pos = c.length = 0;
  c.endUnsettled = true;
  c.ctrlZAt = cut;  // the first write cuts the file there
}

void closeFile(int channel) {
  checkNumber(channel);
  Channel& c = channels[channel];
  if (!c.open) fail("CU");
  if (!c.finalPath.empty()) {
    // An output is complete only when every byte is written; then, and only
    // then, it takes its name.
    try {
      flush(c);
      putInPlace(c);
    } catch (const RuntimeError&) {
      abandon(c);
      throw;
    }
  }
  int fd = c.fd;
  try {
    flush(c);
  } catch (const RuntimeError&) {
    // The file is closed all the same; the full disk is what gets reported.
    ::close(fd);
    detach(c);
    throw;
  }
  detach(c);
  if (::close(fd) != 0) fail("CE");
}

void deleteFile(int channel) {
  checkNumber(channel);
  Channel& c = channels[channel];
  if (!c.open) fail("DU");
  if (!c.finalPath.empty()) {
    abandon(c);
    return;
  }
  // The buffer is written out as for closeFile, but a refusal loses nothing
  // worth reporting: the file goes at once. A failed deletion is ignored too.
  std::string code = lastCode;
  try {
    flush(c);
  } catch (const RuntimeError&) {
    lastCode = code;
  }
  int fd = c.fd;
  std::string path = c.path;
  struct stat st;
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  detach(c);
  ::close(fd);
  // Whatever else the name denotes (a device opened for reading) stays.
  if (regular) ::unlink(path.c_str());
}

void abandonOutputs() {
  for (int channel = 1; channel <= kChannelCount; ++channel) {
    Channel& c = channels[channel];
    if (c.open && !c.finalPath.empty()) abandon(c);
  }
}

void removeUnfinishedOutputsForSignal() noexcept {
  for (int channel = 1; channel <= kChannelCount; ++channel) {
    if (unfinishedOutputs[channel][0] != '\0') ::unlink(unfinishedOutputs[channel]);
  }
}

void closeAllFiles() {
  // Outputs their writers did not close are unfinished: they never take
  // their names.
  abandonOutputs();
  bool failed = false;
  RuntimeError first;
  for (int channel = 1; channel <= kChannelCount; ++channel) {
    if (!channels[channel].open) continue;
    try {
      closeFile(channel);
    } catch (const RuntimeError& error) {
      if (!failed) first = error;
      failed = true;
    }
  }
  if (failed) {
    lastCode = first.code;
    throw first;
  }
}

bool channelOpen(int channel) {
  return channel >= 1 && channel <= kChannelCount && channels[channel].open;
}

uint64_t channelOpening(int channel) {
  return channelOpen(channel) ? channels[channel].opening : 0;
}

int freeChannel() {
  for (int channel = kChannelCount; channel >= 1; --channel) {
    if (!channels[channel].open) return channel;
  }
  return 0;
}

int takeChannel() {
  const int channel = freeChannel();
  if (channel == 0) fail("NF");
  return channel;
}

void closeQuietly(int channel) {
  if (!channelOpen(channel)) return;
  try {
    closeFile(channel);
  } catch (const RuntimeError&) {
  }
}

bool openIfPresent(int channel, std::string_view name, int32_t recordLength, int bufferUnits) {
  setEndHandler(channel);
  try {
    openFile(channel, name, recordLength, bufferUnits);
  } catch (const EndOfFile&) {
    clearEndHandler(channel);
    return false;
  }
  return true;
}

void writeWholeFile(std::string_view name, int bufferUnits,
                    const std::function<void(int channel)>& write) {
  const int channel = takeChannel();
  createFile(channel, name, 0, bufferUnits);
  try {
    write(channel);
    closeFile(channel);
  } catch (...) {
    closeQuietly(channel);
    removeFile(name);
    throw;
  }
}

int64_t fileSizeKb(std::string_view name) {
  int64_t total = 0;
  for (const std::string& path :
       matchingFiles(name.substr(0, std::min(name.size(), kMaxNameLength)))) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) total += st.st_size;
  }
  return (total + 1023) / 1024;
}

void removeFile(std::string_view name) {
  std::string path = channelPath(name);
  struct stat st;
  if (!path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    ::unlink(path.c_str());
  }
}

std::string lastErrorCode() { return lastCode; }

void setLastErrorCode(std::string code) { lastCode = std::move(code); }

void setSequentialBufferFloorForTesting(size_t bytes) {
  sequentialBufferFloor =
      bytes == std::numeric_limits<size_t>::max() ? kMinSequentialBuffer : bytes;
}

void setDiskWriteForTesting(DiskWriteFunction write) {
  diskWrite = write != nullptr ? write : defaultDiskWrite;
}

void setDiskOpenForTesting(DiskOpenFunction open) {
  diskOpen = open != nullptr ? open : defaultDiskOpen;
}

}  // namespace korvinex
