/*
 * Pins down the text that the format engine produces for text fields, numeric fields, literals and
 * its error codes. Most tests are tables of format, values and exact expected output, run through
 * formatValues with the File target; a separate test covers the Display target, which changes only
 * what follows the "%" of an overflow. The later tests check how the scan moves through a format
 * across several values: restarting it, passing fields of the other kind and stopping at the next
 * unused field. The last two use appendFormatted, where text already in the output has to survive
 * both success and failure.
 */
#include "common/format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/errors.h"
#include "common/testing/test_support.h"

namespace korvinex {
namespace {

using testing::errorCodeOf;

std::string file(std::string_view format, std::initializer_list<FormatValue> values) {
  return formatValues(format, values, FormatTarget::File);
}

std::string screen(std::string_view format, std::initializer_list<FormatValue> values) {
  return formatValues(format, values, FormatTarget::Display);
}

std::string spaces(int n) { return std::string(n, ' '); }

TEST(Format, TextFields) {
  // Both slashes count toward the width, so 32 dots make a field of 34; the assertion guards the
  // expected widths below against a miscounted literal.
  const std::string field34 = "/................................/";
  ASSERT_EQ(field34.size(), 34u);
  const std::string forty(40, 'x');
  struct Case {
    std::string format;
    std::vector<FormatValue> values;
    std::string out;
  };
  const Case cases[] = {
      {"&", {std::string("ABC")}, "ABC"},
      {"&", {std::string("")}, ""},
      {"!", {std::string("")}, " "},
      {"!", {std::string("XYZ")}, "X"},
      {field34, {forty}, std::string(34, 'x')},
      {field34, {std::string("abc")}, "abc" + spaces(31)},
      {"//", {std::string("abc")}, "ab"},
      {"/&#/", {std::string("a")}, "a   "},  // anything between the slashes counts
      {"&\\,&", {std::string("12"), std::string("ABC")}, "12,ABC"},
      {"[&]", {std::string("a"), std::string("b")}, "[a][b]"},  // reuse, trailing literal
      {"Name: &", {std::string("A"), std::string("B")}, "Name: AName: B"},
      {"a/b&", {std::string("x")}, "a/bx"},  // a lone slash is a literal
      {"\\&&", {std::string("x")}, "&x"},
      {"&\\", {std::string("x")}, "x\\"},  // a backslash at the end prints itself
      {"&.", {std::string("x")}, "x."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatValues(c.format, c.values, FormatTarget::File), c.out) << c.format;
  }
}

// The last check ties appendFittedText to the engine: "/.../" is five wide, so both ways must give
// "x", "abc" and two blanks.
TEST(Format, FittedTextIsTheSlashFieldOfThatWidth) {
  EXPECT_EQ(fittedText("abcdef", 3), "abc");
  EXPECT_EQ(fittedText("ab", 4), "ab  ");
  EXPECT_EQ(fittedText("", 0), "");
  std::string line = "x";
  appendFittedText(line, "abc", 5);
  EXPECT_EQ(line,
            formatValues("&/.../", {std::string("x"), std::string("abc")}, FormatTarget::File));
}

TEST(Format, NumericFields) {
  struct Case {
    const char* format;
    double value;
    std::string out;
  };
  // Rounding works on decimal digits, so 1.005 gives 1.01. It also comes before the width check:
  // 999999999.995 rounds up to ten integer digits, one more than the nine positions, and overflows
  // with its unrounded value. A minus sign needs a spare position, so -10 fails in "##" and -0.5
  // in ".##", while -0.0 is not below zero and gets no sign.
  const Case cases[] = {
      {"#########.##", 1234.5, spaces(5) + "1234.50"},
      {"#########.##", -1234.5, spaces(4) + "-1234.50"},
      {"#########.##", 0, spaces(8) + "0.00"},
      {"#########.##", 0.05, spaces(8) + "0.05"},
      {"#########.##", -0.005, spaces(7) + "-0.01"},
      {"#########.##", 1.005, spaces(8) + "1.01"},
      {"#########.##", 2.675, spaces(8) + "2.68"},
      {"#########.##", -2.675, spaces(7) + "-2.68"},
      {"#########.##", 0.004, spaces(8) + "0.00"},
      {"#########.##", 999999999.995, "%999999999.995"},
      {"#########.##", 999999999.994, "999999999.99"},
      {"##", 5, " 5"},
      {"##", 2.7, " 3"},
      {"##", 2.5, " 3"},
      {"##", -2.5, "-3"},
      {"##", -5, "-5"},
      {"##", 10, "10"},
      {"##", 123, "%123"},
      {"##", -10, "%-10"},
      {"##", 99.5, "%99.5"},
      {"##", 0.4, " 0"},
      {"#", 0, "0"},
      {"#", -0.0, "0"},
      {".##", 0.5, ".50"},
      {".##", -0.5, "%-0.5"},
      {".##", 0.994, ".99"},
      {".##", 0.995, "%0.995"},  // rounds to 1.00, which needs an integer digit
      {".##", 0, ".00"},
      {"#.#", 0.05, "0.1"},
      {"###.####", 3.14159265, "  3.1416"},
      {"######", 1e20, "%1E20"},
      {"####.", 12, "  12."},  // a point without "#" after it is a literal
      {"##.##.##", 1.5, " 1.50"},
      {"$####.##", 42.1, "$  42.10"},
      {"##.##", 1e-300, " 0.00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(file(c.format, {c.value}), c.out) << c.format << " " << c.value;
  }
}

TEST(Format, OverflowOnScreenShowsTheDisplayNumber) {
  EXPECT_EQ(screen("##", {123.0}), "% 123");
  EXPECT_EQ(screen("##", {-123.0}), "%-123");
  EXPECT_EQ(screen("##", {1.5e20}), "% 1.5E 20");
  EXPECT_EQ(screen("##", {5.0}), " 5");
}

TEST(Format, ValuesReuseTheFormat) {
  std::string out;
  std::vector<FormatValue> values;
  for (int i = 1; i <= 10; ++i) values.emplace_back(static_cast<double>(i));
  EXPECT_EQ(formatValues("##", values, FormatTarget::File), " 1 2 3 4 5 6 7 8 910");
  // The second value first passes the ")" left from round one, restarts at "(", and then fills the
  // field; the final ")" is the trailing literal.
  EXPECT_EQ(file("(##)", {1.0, 2.0}), "( 1)( 2)");
  EXPECT_EQ(file("## ", {1.0, 2.0}), " 1  2 ");
}

TEST(Format, MixedFieldsAndTrailingLiterals) {
  // "ITEM" is filled to ten cells, then come one literal blank and four blanks of padding in the
  // eight-wide number, which makes the eleven.
  EXPECT_EQ(file("/......../ #####.## X", {std::string("ITEM"), 3.5}),
            "ITEM" + spaces(11) + "3.50 X");
  // The literals up to the next field close the statement; the rest waits.
  EXPECT_EQ(file("& = & ;", {std::string("a")}), "a = ");
  // A field of the other kind on the way to a value's field prints itself.
  EXPECT_EQ(file("##&", {std::string("a")}), "##a");
  EXPECT_EQ(file("& ##", {1.0}), "&  1");
  // Literals before the first field, with no values, and escapes.
  EXPECT_EQ(formatValues("Total\\#: ##", std::span<const FormatValue>{}, FormatTarget::File),
            "Total#: ");
}

TEST(Format, ErrorsOfTheProgram) {
  struct Case {
    const char* format;
    std::vector<FormatValue> values;
    const char* code;
  };
  // An empty format fails before the values are looked at, so it gives "UN" even without any. An
  // escaped "#" is a literal and "/##/" is a text field, so neither can take a number.
  const Case cases[] = {
      {"", {std::string("a")}, "UN"},
      {"", {}, "UN"},
      {"##", {std::string("a")}, "NS"},
      {"abc", {std::string("a")}, "NS"},
      {"&", {1.0}, "NN"},
      {"\\#", {1.0}, "NN"},
      {"/##/", {1.0}, "NN"},
      {"&", {std::string("a"), 1.0}, "NN"},
  };
  for (const auto& c : cases) {
    // In the last case "a" could be printed before the number fails; the unchanged text shows that
    // field kinds are checked before anything is appended.
    std::string out = "kept";
    EXPECT_EQ(errorCodeOf([&] { appendFormatted(out, c.format, c.values, FormatTarget::File); }),
              c.code)
        << c.format;
    EXPECT_EQ(out, "kept");
  }
}

TEST(Format, AppendKeepsWhatWasThere) {
  std::string out = "12,";
  const FormatValue values[] = {std::string("ABC")};
  appendFormatted(out, "&", values, FormatTarget::File);
  EXPECT_EQ(out, "12,ABC");
}

}  // namespace
}  // namespace korvinex
