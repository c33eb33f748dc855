#include "common/text_order.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/charset.h"
#include "common/errors.h"

namespace korvinex {
namespace {

bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// A letter, or a byte above 127 that is one once its bits 5 and 7 are
// cleared: the upper half of the PC character set holds accented letters
// there.
bool isLetter(unsigned char c) {
  if (c >= 128) c &= static_cast<unsigned char>(~0xA0);
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Number of positions of a pattern: a backslash and the character after it
// are one. A backslash at the very end stands for itself.
std::size_t patternWidth(std::string_view pattern) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i, ++width) {
    if (pattern[i] == '\\' && i + 1 < pattern.size()) ++i;
  }
  return width;
}

// Whether the pattern matches the text from its first character on; the text
// holds at least the pattern's width.
bool matchesAt(std::string_view pattern, const char* text) {
  for (std::size_t i = 0; i < pattern.size(); ++i, ++text) {
    char p = pattern[i];
    unsigned char c = static_cast<unsigned char>(*text);
    switch (p) {
      case '?':
        break;
      case '#':
        if (!isDigit(c)) return false;
        break;
      case '!':
        if (!isLetter(c)) return false;
        break;
      case '\\':
        if (i + 1 < pattern.size()) p = pattern[++i];
        [[fallthrough]];
      default:
        if (static_cast<char>(c) != p) return false;
    }
  }
  return true;
}

// --- Patterns over the characters of utf-8 ---------------------------------------

// One position of a pattern: what it matches.
struct PatternPosition {
  char kind;                 // '?', '#', '!', or 0 for a literal
  std::string_view literal;  // the bytes of the one character it matches
};

std::vector<PatternPosition> patternPositions(std::string_view pattern) {
  std::vector<PatternPosition> positions;
  for (size_t at = 0; at < pattern.size();) {
    const char p = pattern[at];
    if (p == '?' || p == '#' || p == '!') {
      positions.push_back({p, {}});
      ++at;
      continue;
    }
    if (p == '\\' && at + 1 < pattern.size()) ++at;
    const size_t length = characterAt(pattern, at).length;
    positions.push_back({0, pattern.substr(at, length)});
    at += length;
  }
  return positions;
}

// A letter beyond ASCII: a stray byte by the PC rule, a character of the
// Latin letters with accents (U+00C0 to U+024F, but for the signs of times
// and division).
bool isLetterCharacter(std::string_view text, size_t at, const TextCharacter& c) {
  if (c.length == 1) return isLetter(static_cast<unsigned char>(text[at]));
  return c.glyph >= 0xC0 && c.glyph <= 0x24F && c.glyph != 0xD7 && c.glyph != 0xF7;
}

bool matchesCharactersAt(std::span<const PatternPosition> positions, std::string_view text,
                         size_t at) {
  for (const PatternPosition& p : positions) {
    if (at >= text.size()) return false;
    const TextCharacter c = characterAt(text, at);
    const unsigned char first = static_cast<unsigned char>(text[at]);
    switch (p.kind) {
      case '?':
        break;
      case '#':
        if (!isDigit(first)) return false;
        break;
      case '!':
        if (!isLetterCharacter(text, at, c)) return false;
        break;
      default:
        if (text.substr(at, c.length) != p.literal) return false;
    }
    at += c.length;
  }
  return true;
}

// findPattern in utf-8: positions and the result count characters.
int findPatternByCharacters(std::string_view pattern, std::string_view text, int start) {
  if (pattern.empty() || text.empty()) return 0;
  const std::vector<PatternPosition> positions = patternPositions(pattern);
  int position = 1;
  for (size_t at = 0; at < text.size(); at += characterAt(text, at).length, ++position) {
    if (position >= start && matchesCharactersAt(positions, text, at)) return position;
  }
  return 0;
}

}  // namespace

int compareText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  if (a.empty()) return 0;
  int order = std::memcmp(a.data(), b.data(), a.size());
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

void toUpperInPlace(char* text, size_t size) {
  // Eight bytes at a time: a byte from 'a' to 'z' (high bit clear) loses
  // its 0x20; every other byte, those above 127 included, stays.
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kHighBits = 0x8080808080808080u;
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, text + i, 8);
    const uint64_t low = word & ~kHighBits;
    const uint64_t fromA = low + kOnes * (0x80 - 'a');      // high bit: at least 'a'
    const uint64_t pastZ = low + kOnes * (0x80 - 'z' - 1);  // high bit: beyond 'z'
    const uint64_t lower = fromA & ~pastZ & ~word & kHighBits;
    word ^= lower >> 2;
    std::memcpy(text + i, &word, 8);
  }
  for (; i < size; ++i) text[i] = toUpper(text[i]);
}

std::string toUpper(std::string_view text) {
  std::string upper(text);
  toUpperInPlace(upper.data(), upper.size());
  return upper;
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (toUpper(a[i]) != toUpper(b[i])) return false;
  }
  return true;
}

int findPattern(std::string_view pattern, std::string_view text, int start) {
  if (start < 1) throw RuntimeError{"MP"};
  if (utf8Charset()) return findPatternByCharacters(pattern, text, start);
  const std::size_t length = text.size();
  const std::size_t first = static_cast<std::size_t>(start) - 1;
  if (pattern.empty() || text.empty() || first >= length) return 0;
  const std::size_t width = patternWidth(pattern);
  if (width > length - first) return 0;
  const std::size_t last = length - width;  // last candidate, from 0

  // The common case, one literal character, is a plain byte search.
  if (pattern.size() == 1 && pattern[0] != '?' && pattern[0] != '#' && pattern[0] != '!') {
    const void* hit = std::memchr(text.data() + first, pattern[0], last - first + 1);
    if (hit == nullptr) return 0;
    return static_cast<int>(static_cast<const char*>(hit) - text.data()) + 1;
  }
  for (std::size_t c = first; c <= last; ++c) {
    if (matchesAt(pattern, text.data() + c)) return static_cast<int>(c) + 1;
  }
  return 0;
}

bool containsTest(ContainsKind kind, std::span<const std::string> patterns,
                  std::string_view field) {
  const std::string upper = toUpper(field);
  for (const std::string& pattern : patterns) {
    bool found = findPattern(pattern, upper, 1) != 0;
    if (kind == ContainsKind::Any && found) return true;
    if (kind == ContainsKind::All && !found) return false;
  }
  return kind == ContainsKind::All;
}

}  // namespace korvinex
