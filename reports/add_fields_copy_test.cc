// Option 5's new fields: what each type computes, how a numeric one is
// written, and the copy's end on a full disk.
#include "reports/add_fields_copy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/number_text.h"
#include "common/record_file.h"
#include "common/testing/scripted_console.h"

namespace korvinex::korvine6 {
namespace {

using testing::errorCodeOf;
using testing::readHostFile;
using testing::ScratchDirectory;
using testing::ScriptedConsole;
using testing::writeHostFile;

// Each row gives a number text, the decimal places and the text expected. An exact half goes away
// from zero, so -9.5 at 0 places becomes -10 and -5.25 at 1 place becomes -5.3, while 0.25 at 0
// places is below the half and becomes 0. The integer part is kept in full, with no padding and no
// digit limit within these rows.
TEST(AddedFields, NumericFieldIsAsWideAsItsRoundedValue) {
  struct Case {
    std::string numberText;
    int places;
    std::string written;
  };
  const std::vector<Case> cases = {
      {"7.5", 2, "7.50"},
      {"30", 2, "30"},  // an integer keeps no fraction
      {"1234567890", 0, "1234567890"},
      {"-123456789", 2, "-123456789"},
      {"99.99", 0, "100"},  // the rounding carries into a new digit
      {"9.96", 1, "10.0"},
      {"-9.5", 0, "-10"},
      {"-5.25", 1, "-5.3"},
      {"0.25", 0, "0"},
      {"123456789012.5", 4, "123456789012.5000"},
      {"1E-03", 2, "1E-03"},  // a text with an exponent stands as it is
      {"1.5E20", 0, "1.5E20"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(numericFieldText(c.numberText, c.places), c.written)
        << c.numberText << " at " << c.places;
}

// The field is written from the digits of its number text; a report's
// numeric field of the same places writes the text's value alike.
TEST(AddedFields, NumericFieldIsWrittenAsTheFormatWritesIt) {
  // The fixed texts sit where two ways of rounding are likeliest to part: halves such as 0.005,
  // negative values that may round to zero, carries such as 9.99995, leading zeros, a plus sign,
  // long integer parts, and texts like "1.2.3" and "." that are not well-formed numbers.
  std::vector<std::string> texts = {"0.005",
                                    "-0.005",
                                    "0.015",
                                    "-0.01",
                                    "-0.001",
                                    "-0.0049",
                                    "-0.00004",
                                    "00.000",
                                    "-000.0001",
                                    "0.994999",
                                    "9.99995",
                                    "-9.99995",
                                    "0.5",
                                    "-0.5",
                                    "999999999999.5",
                                    "99.995",
                                    "1.00000000000049",
                                    "-0.0",
                                    "+2.5",
                                    "1.2.3",
                                    "0000012.5",
                                    "123456789012345.5",
                                    "1234567890123.5",
                                    "."};
  // The constant seed makes the sequence the same on each run, so a failing text can be
  // reproduced.
  std::mt19937_64 random(5);
  for (int i = 0; i < 20000; ++i) {
    // Here a runs from -10000.00 to 9999.99 in hundredths, and b on the next line from 0 to 99.999
    // in thousandths.
    const double a = static_cast<double>(random() % 2000000) / 100 - 10000;
    const double b = static_cast<double>(random() % 100000) / 1000;
    // Since b can be 0, the division uses b + 1, which is at least 1. The four results per round
    // add 80,000 texts to the fixed ones.
    for (double v : {a + b, a * b, a / (b + 1), b / 1000}) texts.push_back(numberText(v));
  }
  for (const std::string& text : texts) {
    for (int places = 0; places <= 4; ++places) {
      // A fatal assertion ends the test at the first difference; with five places tried for each
      // text, a broken rule could otherwise print a flood of failures.
      ASSERT_EQ(numericFieldText(text, places), numericFieldTextByFormat(text, places))
          << text << " at " << places;
    }
  }
}

TEST(AddedFields, LastNameIsTheLastWordBeforeTheComma) {
  // A last name needs a word before it: a lone "SMITH", with or without a comma after it, gives an
  // empty result. Without a comma the whole text is searched, and the blanks that end "MARY JONES
  // " are passed over.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"JOHN Q PUBLIC, JR", "PUBLIC"},
      {"MARY JONES  ", "JONES"},
      {"SMITH", ""},
      {"SMITH, JOHN", ""},
      {"", ""},
      {"   , X Y", ""},
  };
  for (const auto& [fullName, lastName] : cases) EXPECT_EQ(lastNameOf(fullName), lastName);
}

TEST(AddedFields, EachTypeComputesItsField) {
  // Field numbers count from 1, so field 3 is "12" and field 5 is "2.5". Field 4 is empty to serve
  // as the zero divisor, and field 1 holds letters to show how text counts in a total.
  const Record record = {"ABCDEF", "XY", "12", "", "2.5"};
  struct Case {
    AddedField field;
    std::string value;
  };
  // The first operand is field 3, that is 12. The processes 1 to 4 multiply, divide, add and
  // subtract: with field 5 they give 30, 4.8, 14.5 and 9.5. The factored rows take the constant in
  // place of a second field, so 12 / 8 is 1.5 and 12 - (-3) is 15.
  const auto process = [](AddedFieldType type, int p, int second, double factor = 0) {
    AddedField f;
    f.type = type;
    f.firstField = 3;
    f.secondField = second;
    f.process = p;
    f.factor = factor;
    return f;
  };
  AddedField total;
  // The type stays at its default, which totals the listed fields: 12 + 2.5, and "ABCDEF" adds 0,
  // so 14.5.
  total.totalled = {3, 5, 1};
  AddedField joined;
  joined.type = AddedFieldType::Joined;
  joined.firstField = 1;
  joined.secondField = 2;
  // The first length cuts "ABCDEF" to "ABC". The second is longer than "XY", which is joined
  // without padding.
  joined.firstLength = 3;
  joined.secondLength = 4;
  joined.separator = "-";
  AddedField keyed;
  keyed.type = AddedFieldType::Keyed;
  // The comma inside the keyed value must come back as it is, with no quotes added at this stage.
  keyed.keyedValue = "A, B";
  const std::vector<Case> cases = {
      {total, "14.5"},
      {process(AddedFieldType::Calculated, 1, 5), "30"},
      {process(AddedFieldType::Calculated, 2, 5), "4.8"},
      {process(AddedFieldType::Calculated, 2, 4), "0"},  // divided by an empty field
      {process(AddedFieldType::Calculated, 3, 5), "14.5"},
      {process(AddedFieldType::Calculated, 4, 5), "9.5"},
      {process(AddedFieldType::Factored, 2, 0, 8), "1.5"},
      {process(AddedFieldType::Factored, 4, 0, -3), "15"},
      {joined, "ABC-XY"},
      {keyed, "A, B"},
  };
  for (const Case& c : cases) {
    // The old content shows that these types replace the value they are handed; a running total
    // instead reads it as the sum so far.
    std::string value = "stale";
    computeNewField(c.field, record, value);
    EXPECT_EQ(value, c.value) << static_cast<char>(c.field.type) << c.field.process;
  }
}

TEST(AddedFields, RunningTotalGoesOnFromTheFieldBefore) {
  AddedField running;
  running.type = AddedFieldType::Running;
  running.firstField = 1;
  // One string serves all the calls, because the previous total is carried in it. A fresh string
  // for each record would restart the sum.
  std::string value;
  std::vector<std::string> values;
  // The "x" has no numeric value and adds nothing, so the total stays at 17.5.
  for (const char* amount : {"5", "2.5", "10", "x"}) {
    computeNewField(running, {amount}, value);
    values.push_back(value);
  }
  EXPECT_EQ(values, (std::vector<std::string>{"5", "7.5", "17.5", "17.5"}));
}

TEST(AddedFields, BlankFieldsEndInQuotesForACharacterLastField) {
  AddedField blank;
  blank.type = AddedFieldType::Blank;
  blank.blankFields = 3;
  // Three added fields need three commas, one before each. Only the last field gets the empty
  // quotes, and a numeric one gets none.
  EXPECT_EQ(blankFieldsAppendix(blank), ",,,\"\"");
  blank.numeric = true;
  EXPECT_EQ(blankFieldsAppendix(blank), ",,,");
}

TEST(AddedFields, AFullDiskLeavesNoPartOfTheNewFile) {
  ScratchDirectory dir;
  std::string records;
  for (int i = 0; i < 5000; ++i) records += "NAME" + std::to_string(i) + ",1\r\n";
  writeHostFile("IN.TXT", records);
  // The output name already holds a file, so the test can tell whether the failed copy touched it.
  writeHostFile("OUT.TXT", "OLD\r\n");
  ScriptedConsole screen("", "KORVINE6", 0x17);
  JobParameters job;
  job.inputFile = "IN.TXT";
  job.outputFile = "OUT.TXT";
  job.fieldCount = 2;
  AddedField running;
  running.type = AddedFieldType::Running;
  running.firstField = 2;
  // The replacement stays in force for the whole process until it is reset, so it is set after the
  // input files are written and taken away right after the copy.
  setDiskWriteForTesting(testing::writeRefusedDiskFull);
  EXPECT_EQ(errorCodeOf([&] { copyWithAddedField(job, running); }), "DW")
      << "the full disk was not reported";
  setDiskWriteForTesting(nullptr);
  EXPECT_EQ(readHostFile("OUT.TXT"), "OLD\r\n");
  for (const auto& entry : std::filesystem::directory_iterator("."))
    EXPECT_NE(entry.path().extension(), ".$$$") << entry.path();
  // Files are closed before the scratch directory object goes out of scope at the end of the test.
  closeAllFiles();
}

}  // namespace
}  // namespace korvinex::korvine6
