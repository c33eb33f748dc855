// Reading items, lines and bytes: the item and line rules scanned in place
// in the channel's buffer.
#include <unistd.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <limits>

#include "common/channel.h"
#include "common/number_text.h"
#include "common/record_file.h"

namespace korvinex {

namespace {

using namespace record_layer;

constexpr size_t kNumberItemKept = 50;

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

}  // namespace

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

}  // namespace korvinex
