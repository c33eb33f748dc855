#include "select_sort/shared/key_lines.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "common/number_text.h"
#include "common/record_file.h"
#include "select_sort/shared/work_slices.h"

namespace korvinex {
namespace {

// Lines made by one worker at a time.
constexpr size_t kBytesPerSlice = 1 << 20;
// The bytes read line by line after which their memory is given back.
constexpr size_t kGiveBackBytes = 16 << 20;
// The bytes whose lines give the first guess of the length of a line.
constexpr size_t kLineSample = 64 << 10;
// The least bytes counted at once.
constexpr size_t kMinimumWindow = 4 << 20;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool parseKeyLine(const char*& at, const char* end, int32_t& recordNumber, std::string_view& text) {
  const char* p = at;
  // Up to 10 digits of a number that fits: it reads as splitKeyLine reads it.
  int64_t number = 0;
  const char* digits = p;
  while (p < end && isDigit(*p) && p - digits < 10) number = number * 10 + (*p++ - '0');
  if (p == digits || p >= end || *p != ',' || number > INT32_MAX) return false;
  ++p;
  const char* from = p;
  const char* to = nullptr;
  if (p < end && *p == '"') {
    // The key ends at the last quote of the line: the one before its end.
    from = ++p;
    // The first CR or LF: the first CR before the first LF, else that LF.
    const auto* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    if (lf == nullptr) lf = end;
    const auto* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(lf - p)));
    p = cr == nullptr ? lf : cr;
    if (p - from < 1 || p[-1] != '"') return false;
    to = p - 1;
  } else {
    while (p < end && *p != '"' && *p != ',' && *p != '\r' && *p != '\n') ++p;
    to = p;
  }
  if (end - p < 2 || p[0] != '\r' || p[1] != '\n') return false;
  at = p + 2;
  recordNumber = static_cast<int32_t>(number);
  text = std::string_view(from, static_cast<size_t>(to - from));
  return true;
}

void splitKeyLine(std::string_view line, int32_t& recordNumber, std::string_view& key) {
  const size_t comma = line.find(',');
  recordNumber = parseIntegerItem(line.substr(0, comma));
  // Without a comma the key is an empty view at the line's end, still inside the line, as
  // readKeyLine needs to work out its offset.
  key = line.substr(comma == std::string_view::npos ? line.size() : comma + 1);
  if (!key.empty() && key.front() == '"') {
    const size_t last = key.rfind('"');
    // For "AB"C" with its outer quotes the last quote is at 5, so 4 characters from 1 are kept:
    // AB"C. A last quote at 0 is the opening one, and the rest of the line is the key.
    key = key.substr(1, last == 0 ? std::string_view::npos : last - 1);
  } else {
    key = key.substr(0, key.find(','));
  }
}

void readKeyLine(int channel, int32_t& recordNumber, std::string& key) {
  readLine(channel, key);
  std::string_view text;
  splitKeyLine(key, recordNumber, text);
  const auto from = static_cast<size_t>(text.data() - key.data());
  // The view points into key itself, so its offset is taken first; cutting the tail before the
  // head keeps that offset valid.
  key.erase(from + text.size()).erase(0, from);
}

bool parseKeyLines(std::string_view bytes, KeyLines& lines) {
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  int32_t number = 0;
  std::string_view text;
  while (p < end) {
    if (!parseKeyLine(p, end, number, text)) return false;
    lines.recordNumbers.push_back(number);
    lines.texts += text;
    lines.starts.push_back(static_cast<uint32_t>(lines.texts.size()));
  }
  return true;
}

bool MappedKeyFile::open(std::string_view dosName) {
  if (!file_.open(dosName, true)) return false;
  data_ = file_.data().data();
  end_ = file_.data().size();
  at_ = given_ = linesRead_ = 0;
  return true;
}

size_t MappedKeyFile::endOfLines(size_t at, size_t count, size_t& found) const {
  found = 0;
  if (count == 0 || at >= end_) return at;
  // The line ends are counted a window at a time, each window sized for the
  // lines still wanted at the length of the lines met so far, so that only
  // about the bytes the chunk needs are touched, not the rest of the file.
  // Inside a window the workers count a slice each; then the slice that
  // holds the count-th line end is searched.
  size_t from = at;
  while (from < end_) {
    const std::string_view rest(data_ + from, end_ - from);
    const size_t sample = std::min(rest.size(), kLineSample);
    const size_t seenBytes = from > at ? from - at : sample;
    const size_t seenLines = from > at ? found : countLineEnds(rest.substr(0, sample));
    const size_t lineBytes = std::max<size_t>(1, seenBytes / std::max<size_t>(1, seenLines));
    const size_t lines = count - found;
    const size_t wanted =
        lines < rest.size() / lineBytes ? lines * lineBytes + lines * lineBytes / 16 : rest.size();
    const std::string_view window = rest.substr(0, std::max(kMinimumWindow, wanted + lineBytes));
    const size_t slices =
        std::max<size_t>(1, std::min(workerCount(), window.size() / kBytesPerSlice));
    std::vector<size_t> ends(slices, 0);
    runInSlices(slices, 1, [&](size_t, size_t begin, size_t end) {
      for (size_t k = begin; k < end; ++k) {
        const size_t sliceFrom = window.size() * k / slices;
        const size_t sliceTo = window.size() * (k + 1) / slices;
        ends[k] = countLineEnds(window.substr(sliceFrom, sliceTo - sliceFrom));
      }
    });
    for (size_t k = 0; k < slices; ++k) {
      if (found + ends[k] < count) {
        found += ends[k];
        continue;
      }
      size_t p = window.size() * k / slices;
      for (;;) {
        p = window.find('\n', p) + 1;
        if (++found == count) return from + p;
      }
    }
    from += window.size();
  }
  if (data_[end_ - 1] != '\n') ++found;  // a last line without its end
  return end_;
}

bool MappedKeyFile::readLine(int32_t& recordNumber, std::string_view& key) {
  if (at_ >= end_) return false;
  const char* p = data_ + at_;
  // False here means a line of another form, false above the end of the data; atEnd tells them
  // apart.
  if (!parseKeyLine(p, data_ + end_, recordNumber, key)) return false;
  at_ = static_cast<size_t>(p - data_);
  ++linesRead_;
  // The key just returned may lie in the pages given back. It stays readable, since the file
  // remains mapped and a touched page is loaded again.
  if (at_ - given_ >= kGiveBackBytes) giveBackRead();
  return true;
}

void MappedKeyFile::giveBackRead() {
  file_.dropBefore(at_);
  given_ = at_;
}

size_t MappedKeyFile::skipLines(size_t count) {
  size_t found = 0;
  at_ = endOfLines(at_, count, found);
  linesRead_ += found;
  return found;
}

bool MappedKeyFile::readLines(size_t count, KeyLines& lines) {
  size_t found = 0;
  const size_t to = endOfLines(at_, count, found);
  if (found == 0) return true;
  const std::string_view bytes(data_ + at_, to - at_);
  if (bytes.back() != '\n') return false;

  // Slices cut at line ends, parsed each on its own, joined in order.
  const std::vector<size_t> cuts = cutAtLineEnds(
      bytes, std::max<size_t>(1, std::min(workerCount(), bytes.size() / kBytesPerSlice)));
  std::vector<KeyLines> parts(cuts.size() - 1);
  std::vector<char> good(parts.size(), 0);
  runInSlices(parts.size(), 1, [&](size_t, size_t begin, size_t end) {
    for (size_t k = begin; k < end; ++k) {
      parts[k].recordNumbers.reserve((cuts[k + 1] - cuts[k]) / 16);
      good[k] = parseKeyLines(bytes.substr(cuts[k], cuts[k + 1] - cuts[k]), parts[k]) ? 1 : 0;
    }
  });
  for (char g : good) {
    if (!g) return false;
  }
  size_t total = lines.size();
  size_t textBytes = lines.texts.size();
  for (const KeyLines& part : parts) {
    total += part.size();
    textBytes += part.texts.size();
  }
  lines.recordNumbers.reserve(total);
  lines.starts.reserve(total + 1);
  lines.texts.reserve(textBytes);
  for (const KeyLines& part : parts) {
    const auto base = static_cast<uint32_t>(lines.texts.size());
    lines.recordNumbers.insert(lines.recordNumbers.end(), part.recordNumbers.begin(),
                               part.recordNumbers.end());
    lines.texts += part.texts;
    for (size_t k = 1; k < part.starts.size(); ++k) lines.starts.push_back(base + part.starts[k]);
  }
  at_ = to;
  linesRead_ += found;
  giveBackRead();
  return true;
}

}  // namespace korvinex
