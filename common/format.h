// The format language of every formatted output: text fields "&", "!" and
// "/../", numeric fields "##.##", escapes and literals. One engine serves
// files, the screen and the printer; only the overflow's number form differs.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace korvinex {

// A text value for a text field or a number for a numeric field.
using FormatValue = std::variant<std::string, double>;

// File: overflow shows the free number text; Display (screen, printer): its
// leading blank or minus sign.
enum class FormatTarget { File, Display };

// The text of one formatted statement, without a line end: each value takes
// the format up to its field (the format restarting when exhausted), then the
// literals up to the next field. "NS", "NN", "UN" as RuntimeError.
//
// Fields: "&" the whole text; "!" its first character (a blank if empty); a
// slash, any characters, a slash: the text cut or filled with blanks to that
// width. Characters and widths are those of the character set in use
// (charset.h): a text is never cut inside a character. Numeric: p "#" (p may be 0), optionally "."
// and q "#", the value rounded half away from zero at q decimals and right-aligned in exactly p + q
// (+ 1 for the point) characters, a minus sign in the last blank before the digits; a value that
// does not fit gives "%" and its number text. A backslash prints the next character; every other
// character prints itself, and so does a field of the other kind met while looking for a value's
// field.
std::string formatValues(std::string_view format, std::span<const FormatValue> values,
                         FormatTarget target);
std::string formatValues(std::string_view format, std::initializer_list<FormatValue> values,
                         FormatTarget target);

// The same, appended to out; on an error nothing is appended.
void appendFormatted(std::string& out, std::string_view format, std::span<const FormatValue> values,
                     FormatTarget target);

// What a slash-to-slash field of that width prints: the text cut or filled
// with blanks to exactly width cells, whole characters only; appended to
// out, or returned.
void appendFittedText(std::string& out, std::string_view text, size_t width);
std::string fittedText(std::string_view text, size_t width);

}  // namespace korvinex
