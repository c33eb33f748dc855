#include "common/format.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "common/charset.h"
#include "common/errors.h"
#include "common/number_text.h"

namespace korvinex {
namespace {

enum class ElementKind { Literal, TextField, NumericField };

// One element of a format, found by scanning from a position.
struct Element {
  ElementKind kind = ElementKind::Literal;
  std::size_t begin = 0;
  std::size_t end = 0;  // one past its last format character
  char literal = 0;     // Literal: the character it prints
  // NumericField: integer and fraction positions and whether it has a point.
  std::size_t integerPositions = 0;
  std::size_t fractionPositions = 0;
  bool point = false;
};

std::size_t hashRun(std::string_view format, std::size_t from) {
  std::size_t end = from;
  while (end < format.size() && format[end] == '#') ++end;
  return end - from;
}

Element elementAt(std::string_view format, std::size_t pos) {
  Element e;
  e.begin = pos;
  e.end = pos + 1;
  const char c = format[pos];
  switch (c) {
    case '&':
    case '!':
      e.kind = ElementKind::TextField;
      return e;
    case '/': {
      std::size_t close = format.find('/', pos + 1);
      if (close != std::string_view::npos) {
        e.kind = ElementKind::TextField;
        e.end = close + 1;
        return e;
      }
      break;  // an opening slash without its closing one prints itself
    }
    case '#':
    case '.': {
      std::size_t at = pos;
      if (c == '#') {
        e.integerPositions = hashRun(format, at);
        at += e.integerPositions;
      }
      if (at + 1 < format.size() && format[at] == '.' && format[at + 1] == '#') {
        e.point = true;
        e.fractionPositions = hashRun(format, at + 1);
        at += 1 + e.fractionPositions;
      }
      if (c == '#' || e.point) {
        e.kind = ElementKind::NumericField;
        e.end = at;
        return e;
      }
      break;  // a point not followed by "#" prints itself
    }
    case '\\':
      if (pos + 1 < format.size()) {
        e.literal = format[pos + 1];
        e.end = pos + 2;
        return e;
      }
      break;  // a backslash at the very end prints itself
    default:
      break;
  }
  e.literal = c;
  return e;
}

void renderText(std::string& out, std::string_view format, const Element& field,
                std::string_view text) {
  switch (format[field.begin]) {
    case '&':
      out.append(text);
      return;
    case '!':
      if (text.empty())
        out += ' ';
      else
        out.append(firstCharacter(text));
      return;
    default:  // slash to slash, both slashes counted
      appendFittedText(out, text, field.end - field.begin);
  }
}

void renderOverflow(std::string& out, double value, FormatTarget target) {
  out += '%';
  out += target == FormatTarget::File ? numberText(value) : displayNumberText(value, false);
}

void renderNumber(std::string& out, const Element& field, double value, FormatTarget target) {
  if (!std::isfinite(value)) {
    renderOverflow(out, value, target);
    return;
  }
  const long long p = static_cast<long long>(field.integerPositions);
  const long long q = static_cast<long long>(field.fractionPositions);

  // Round the held decimal digits at q places, half away from zero.
  DecimalNumber number = decimalOf(value);
  const bool negative = value < 0;
  if (number.count > 0) {
    const long long keep = number.exponent + q;
    if (keep < 0) {
      number.count = 0;
      number.exponent = 0;
    } else if (keep < number.count) {
      roundSignificant(number, static_cast<int>(keep));
    }
  }
  // Digit i of number.digits has the place value 10^(exponent - 1 - i).
  const long long integerDigits = number.count > 0 && number.exponent > 0 ? number.exponent : 0;
  const long long shown = integerDigits > 0 ? integerDigits : (p >= 1 ? 1 : 0);
  if (shown > p) {
    renderOverflow(out, value, target);
    return;
  }
  long long fill = p - shown;
  if (negative) {
    if (fill == 0) {
      renderOverflow(out, value, target);
      return;
    }
    --fill;
  }
  out.append(static_cast<std::size_t>(fill), ' ');
  if (negative) out += '-';
  auto digitAt = [&number](long long i) {
    return i >= 0 && i < number.count ? number.digits[i] : '0';
  };
  if (integerDigits > 0) {
    for (long long i = 0; i < integerDigits; ++i) out += digitAt(i);
  } else if (p >= 1) {
    out += '0';
  }
  if (field.point) {
    out += '.';
    for (long long j = 1; j <= q; ++j) out += digitAt(number.exponent - 1 + j);
  }
}

// The characters an element prints when it is not the field a value takes:
// a literal its character, a field of the other kind its own text.
void renderPassedElement(std::string& out, std::string_view format, const Element& e) {
  if (e.kind == ElementKind::Literal) {
    out += e.literal;
  } else {
    out.append(format.substr(e.begin, e.end - e.begin));
  }
}

bool isTextValue(const FormatValue& value) { return std::holds_alternative<std::string>(value); }

}  // namespace

void appendFormatted(std::string& out, std::string_view format, std::span<const FormatValue> values,
                     FormatTarget target) {
  if (format.empty()) throw RuntimeError{"UN"};

  // Find the field kinds first, so that an error leaves out as it was.
  bool needText = false;
  bool needNumber = false;
  for (const FormatValue& value : values) (isTextValue(value) ? needText : needNumber) = true;
  if (needText || needNumber) {
    bool hasText = false;
    bool hasNumber = false;
    for (std::size_t pos = 0; pos < format.size();) {
      Element e = elementAt(format, pos);
      hasText |= e.kind == ElementKind::TextField;
      hasNumber |= e.kind == ElementKind::NumericField;
      pos = e.end;
    }
    if (needText && !hasText) throw RuntimeError{"NS"};
    if (needNumber && !hasNumber) throw RuntimeError{"NN"};
  }

  std::size_t pos = 0;
  for (const FormatValue& value : values) {
    const ElementKind wanted =
        isTextValue(value) ? ElementKind::TextField : ElementKind::NumericField;
    for (;;) {
      if (pos >= format.size()) pos = 0;  // the format starts again
      Element e = elementAt(format, pos);
      pos = e.end;
      if (e.kind != wanted) {
        renderPassedElement(out, format, e);
        continue;
      }
      if (wanted == ElementKind::TextField) {
        renderText(out, format, e, std::get<std::string>(value));
      } else {
        renderNumber(out, e, std::get<double>(value), target);
      }
      break;
    }
  }
  // The literals after the last value, up to the next field or the end.
  while (pos < format.size()) {
    Element e = elementAt(format, pos);
    if (e.kind != ElementKind::Literal) break;
    out += e.literal;
    pos = e.end;
  }
}

void appendFittedText(std::string& out, std::string_view text, size_t width) {
  // A wide character that would stand across the end gives way to a blank.
  size_t cells = 0;
  const size_t kept = fittingLength(text, width, &cells);
  out.append(text.data(), kept);
  out.append(width - cells, ' ');
}

std::string fittedText(std::string_view text, size_t width) {
  std::string out;
  appendFittedText(out, text, width);
  return out;
}

std::string formatValues(std::string_view format, std::span<const FormatValue> values,
                         FormatTarget target) {
  std::string out;
  appendFormatted(out, format, values, target);
  return out;
}

std::string formatValues(std::string_view format, std::initializer_list<FormatValue> values,
                         FormatTarget target) {
  return formatValues(format, std::span<const FormatValue>(values.begin(), values.size()), target);
}

}  // namespace korvinex
