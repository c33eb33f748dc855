#include "common/record.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "common/errors.h"
#include "common/record_file.h"

namespace korvinex {

namespace {

constexpr char kCtrlZ = 26;

// What the bytes of a field mean on a record line, one bit each: found for
// a whole field in one pass over it.
constexpr uint8_t kSplitsField = 1;  // ',' or ';': written between quotes
constexpr uint8_t kComma = 2;
constexpr uint8_t kQuote = 4;
constexpr uint8_t kEndsItem = 8;  // CR, LF, Ctrl-Z end an item, quoted or not
constexpr std::array<uint8_t, 256> kByteMeanings = [] {
  std::array<uint8_t, 256> meanings{};
  meanings[','] = kSplitsField | kComma;
  meanings[';'] = kSplitsField;
  meanings['"'] = kQuote;
  meanings['\r'] = meanings['\n'] = meanings[kCtrlZ] = kEndsItem;
  return meanings;
}();

uint8_t meaningsIn(std::string_view field) {
  uint8_t seen = 0;
  for (char c : field) seen |= kByteMeanings[static_cast<unsigned char>(c)];
  return seen;
}

// fieldReadsBack from the meanings of the field's bytes.
bool readsBackWith(std::string_view field, uint8_t seen, bool quoted) {
  // Inside quotes a quote ends the value (fitsQuotedItem); at the start of a bare field it
  // makes the field a quoted one; a bare field runs to the next comma.
  if ((seen & kEndsItem) != 0) return false;
  if (quoted) return (seen & kQuote) == 0;
  return (seen & kComma) == 0 && (field.empty() || field[0] != '"');
}

// Position of the first a or b at or after from, or the size: eight bytes
// at a time while eight are left (a byte equal to a or b is a zero byte of
// the word xor-ed with it, the first zero byte found by its borrow), then
// byte by byte.
size_t findEither(std::string_view text, size_t from, char a, char b) {
  static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
  constexpr uint64_t kOnes = 0x0101010101010101;
  constexpr uint64_t kHighs = 0x8080808080808080;
  const uint64_t as = kOnes * static_cast<unsigned char>(a);
  const uint64_t bs = kOnes * static_cast<unsigned char>(b);
  const char* p = text.data();
  size_t i = from;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, sizeof word);
    const uint64_t x = word ^ as;
    const uint64_t y = word ^ bs;
    const uint64_t zeros = (((x - kOnes) & ~x) | ((y - kOnes) & ~y)) & kHighs;
    if (zeros != 0) return i + static_cast<size_t>(std::countr_zero(zeros)) / 8;
  }
  for (; i < text.size(); ++i) {
    if (p[i] == a || p[i] == b) return i;
  }
  return text.size();
}

// An item's new text: appended to it emptied, which copies straight into
// the memory it has (an assignment goes the general way of a replacement).
void setItem(std::string& item, std::string_view text) {
  item.clear();
  item.append(text.data(), text.size());
}

}  // namespace

bool splitRecordLine(std::string_view line, int fieldCount, Record& record) {
  record.resize(static_cast<size_t>(fieldCount));
  const size_t n = line.size();
  size_t pos = 0;
  for (int k = 0; k < fieldCount; ++k) {
    std::string& item = record[static_cast<size_t>(k)];
    if (pos < n && line[pos] == '"') {
      size_t close = findEither(line, pos + 1, '"', '\r');
      setItem(item, line.substr(pos + 1, close - pos - 1));
      pos = close;
      if (pos < n && line[pos] == '"') {
        pos = findEither(line, pos + 1, ',', '\r');
      }
    } else {
      size_t end = findEither(line, pos, ',', '\r');
      setItem(item, line.substr(pos, end - pos));
      pos = end;
    }
    const bool last = k == fieldCount - 1;
    if (pos < n && line[pos] == ',') {
      if (last) return false;  // more items than fields
      ++pos;
      continue;
    }
    // The item ended at the line's end, or at a CR left inside the line (a
    // bare CR, or a CR before the CR LF): such a line is not one record as
    // the item reader sees it, which would take the byte after the CR too.
    return last && pos == n;
  }
  return false;  // no fields asked for
}

int countRecordLineFields(std::string_view line) {
  const size_t n = line.size();
  size_t pos = 0;
  int fields = 1;
  for (;;) {
    if (pos < n && line[pos] == '"') {
      pos = findEither(line, pos + 1, '"', '\r');
      if (pos < n && line[pos] == '"') pos = findEither(line, pos + 1, ',', '\r');
    } else {
      pos = findEither(line, pos, ',', '\r');
    }
    if (pos >= n || line[pos] != ',') return fields;
    ++pos;
    ++fields;
  }
}

void assembleRecordLine(const Record& record, LastFieldType lastField, std::string& line) {
  line.clear();
  if (record.empty()) return;
  // Written in place into room for every field quoted, then cut to size.
  size_t size = 3 * record.size();
  for (const std::string& field : record) size += field.size();
  line.resize(size);
  char* out = line.data();
  const auto put = [&out](const std::string& field, bool quoted) {
    if (quoted) *out++ = '"';
    std::memcpy(out, field.data(), field.size());
    out += field.size();
    if (quoted) *out++ = '"';
  };
  const size_t last = record.size() - 1;
  for (size_t i = 0; i < last; ++i) {
    put(record[i], (meaningsIn(record[i]) & kSplitsField) != 0);
    *out++ = ',';
  }
  put(record[last], lastField == LastFieldType::Character);
  line.resize(static_cast<size_t>(out - line.data()));
}

bool fieldReadsBack(std::string_view field, bool quoted) {
  return readsBackWith(field, meaningsIn(field), quoted);
}

bool recordLineReadsBack(const Record& record, LastFieldType lastField) {
  if (record.empty()) return true;
  const size_t last = record.size() - 1;
  for (size_t i = 0; i < last; ++i) {
    const uint8_t seen = meaningsIn(record[i]);
    if (!readsBackWith(record[i], seen, (seen & kSplitsField) != 0)) return false;
  }
  return fieldReadsBack(record[last], lastField == LastFieldType::Character);
}

RecordLines::RecordLines(int channel) : channel_(channel) { setEndHandler(channel); }

bool RecordLines::next(std::string& line) {
  if (blanksDue_ == 0 && !lineWaiting_) {
    for (;;) {
      try {
        readLine(channel_, waiting_);
      } catch (const EndOfFile&) {
        return false;  // what the hold keeps lies after the last record
      }
      const int64_t records = hold_.next(waiting_.empty());
      if (records == 0) continue;
      blanksDue_ = records - 1;
      lineWaiting_ = true;
      break;
    }
  }
  if (blanksDue_ > 0) {
    --blanksDue_;
    line.clear();
    return true;
  }
  lineWaiting_ = false;
  line.swap(waiting_);
  return true;
}

void trimLastField(std::string& field) {
  if (field.size() < 2) return;
  const size_t end = field.find_last_not_of(' ');
  field.resize(end == std::string::npos ? 0 : end + 1);
}

std::string assembleRecordLine(const Record& record, LastFieldType lastField) {
  std::string line;
  assembleRecordLine(record, lastField, line);
  return line;
}

}  // namespace korvinex
