#include "reports/add_fields_copy.h"

#include <array>
#include <string_view>

#include "common/bad_record.h"
#include "common/charset.h"
#include "common/console.h"
#include "common/errors.h"
#include "common/format.h"
#include "common/number_text.h"
#include "common/record_file.h"
#include "reports/report_records.h"

namespace korvinex::korvine6 {

namespace {

constexpr std::string_view kAdding = "Adding field(s) to records from input file(s) and";
constexpr std::string_view kWritingTo = "writing them out to ";

constexpr int kInputChannel = 1;
constexpr int kOutputChannel = 2;
constexpr int kBufferUnits = 26;

// Number fields wide enough for any value written without an exponent (below
// 10^12, a carry of the rounding and the sign included), by decimal places:
// the blanks they leave in front are dropped.
constexpr std::array<std::string_view, 5> kRoundedFormats = {
    "###############", "###############.#", "###############.##", "###############.###",
    "###############.####"};

// The places of the format a numeric field is written with.
int formatPlaces(int places) {
  return places >= 0 && places < static_cast<int>(kRoundedFormats.size()) ? places : 0;
}

// The digits of a plain number text ("-12.345": a sign, digits, one point)
// as its value holds them, when they are all held and at most 12 stand
// before the point; false for any other text.
bool heldDigitsOf(std::string_view text, DecimalNumber& number) {
  constexpr int kIntegerDigits = 12;
  size_t i = 0;
  number = DecimalNumber{};
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  bool point = false;
  bool anyDigit = false;
  int exponent = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.') {
      if (point) return false;
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return false;
    anyDigit = true;
    if (number.count == 0 && c == '0') {
      if (point) --exponent;  // a leading zero of the fraction
      continue;
    }
    if (number.count == kHeldDigits) return false;
    number.digits[number.count++] = c;
    if (!point) ++exponent;
  }
  if (!anyDigit || exponent > kIntegerDigits) return false;
  while (number.count > 0 && number.digits[number.count - 1] == '0') --number.count;
  if (number.count > 0) {
    number.exponent = exponent;
    number.negative = negative;
  }
  return true;
}

// Fields count from 1 and the record's places from 0. The caller must pass a number from 1 to the
// record's size, as no range is checked here.
double valueOfField(const Record& record, int field) {
  return valueOfText(record[static_cast<size_t>(field - 1)]);
}

// A process of the calculated and factored fields; a division by 0 gives 0.
std::string processed(int process, double value, double factor) {
  switch (process) {
    case 1:
      return numberText(value * factor);
    case 2:
      return factor == 0 ? std::string("0") : numberText(value / factor);
    case 3:
      return numberText(value + factor);
    // Process 4 has no case of its own: whatever is not 1, 2 or 3 subtracts.
    default:
      return numberText(value - factor);
  }
}

// For blank fields the result has no effect, since their lines are put together from the appendix
// without it.
LastFieldType newLastFieldType(const AddedField& field) {
  const bool numeric =
      field.numericType() || (field.type == AddedFieldType::Keyed && field.numeric);
  return numeric ? LastFieldType::Numeric : LastFieldType::Character;
}

// The stop at a record the copy cannot take: its screen, no output left.
bool stopAt(ReportRecords& records, void (*show)(int32_t)) {
  const int32_t number = records.number();
  records.close();
  deleteFile(kOutputChannel);
  show(number);
  console().delayMs(kMessagePauseMs);
  return false;
}

}  // namespace

void computeNewField(const AddedField& field, const Record& record, std::string& newField) {
  const auto text = [&record](int k) -> const std::string& {
    return record[static_cast<size_t>(k - 1)];
  };
  switch (field.type) {
    case AddedFieldType::Total: {
      double sum = 0;
      for (int k : field.totalled) sum += valueOfField(record, k);
      newField = numberText(sum);
      break;
    }
    case AddedFieldType::Running:
      newField = numberText(valueOfText(newField) + valueOfField(record, field.firstField));
      break;
    case AddedFieldType::Calculated:
      newField = processed(field.process, valueOfField(record, field.firstField),
                           valueOfField(record, field.secondField));
      break;
    case AddedFieldType::Factored:
      newField = processed(field.process, valueOfField(record, field.firstField), field.factor);
      break;
    case AddedFieldType::Joined:
      // The lengths count characters: a part never ends inside one.
      newField = leadingCharacters(text(field.firstField), static_cast<size_t>(field.firstLength));
      newField += field.separator;
      newField +=
          leadingCharacters(text(field.secondField), static_cast<size_t>(field.secondLength));
      break;
    case AddedFieldType::Keyed:
      newField = field.keyedValue;
      break;
    case AddedFieldType::LastName:
      newField = lastNameOf(text(field.firstField));
      break;
    case AddedFieldType::Blank:
      newField.clear();
      break;
  }
}

std::string numericFieldText(const std::string& numberText, int places) {
  if (numberText.find('E') != std::string::npos || numberText.find('.') == std::string::npos)
    return numberText;
  DecimalNumber number;
  if (!heldDigitsOf(numberText, number)) return numericFieldTextByFormat(numberText, places);
  // The rounding and the digits of a numeric field of the format, which no
  // value of 12 integer digits overflows.
  const int fraction = formatPlaces(places);
  const bool negative = number.negative;
  if (number.count > 0) {
    const int keep = number.exponent + fraction;
    if (keep < 0) {
      number.count = 0;
      number.exponent = 0;
    } else if (keep < number.count) {
      roundSignificant(number, keep);
    }
  }
  const auto digitAt = [&number](int i) {
    return i >= 0 && i < number.count ? number.digits[i] : '0';
  };
  std::string text;
  if (negative) text += '-';
  if (number.count > 0 && number.exponent > 0) {
    for (int i = 0; i < number.exponent; ++i) text += digitAt(i);
  } else {
    text += '0';
  }
  if (fraction > 0) {
    text += '.';
    for (int j = 1; j <= fraction; ++j) text += digitAt(number.exponent - 1 + j);
  }
  return text;
}

std::string numericFieldTextByFormat(const std::string& numberText, int places) {
  if (numberText.find('E') != std::string::npos || numberText.find('.') == std::string::npos)
    return numberText;
  std::string text = formatValues(kRoundedFormats[static_cast<size_t>(formatPlaces(places))],
                                  {valueOfText(numberText)}, FormatTarget::File);
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

// "JOHN Q PUBLIC, JR" is cut at the comma to "JOHN Q PUBLIC", and the part behind its last blank
// is "PUBLIC". Trailing blanks go first, as otherwise the last blank would be the end of the text
// and the name would come out empty.
std::string lastNameOf(const std::string& fullName) {
  std::string part = fullName.substr(0, fullName.find(','));
  part.resize(part.find_last_not_of(' ') + 1);  // all blanks: nothing is left
  const size_t blank = part.rfind(' ');
  return blank == std::string::npos ? std::string() : part.substr(blank + 1);
}

// The first comma ends the old last field, so n commas open n new fields; the quotes mark the last
// of them alone.
std::string blankFieldsAppendix(const AddedField& field) {
  std::string appendix(static_cast<size_t>(field.blankFields), ',');
  if (!field.numeric) appendix += "\"\"";
  return appendix;
}

bool copyWithAddedField(const JobParameters& job, const AddedField& field) {
  Console& c = console();
  createOutputFile(kOutputChannel, job.outputFile, 0, kBufferUnits);
  c.clearScreen();
  c.screen().text(kAdding);
  c.screen().newLine();
  c.screen().text(std::string(kWritingTo) + job.outputFile);
  c.screen().newLine();
  const LastFieldType lastField = newLastFieldType(field);
  const std::string appendix = blankFieldsAppendix(field);
  try {
    ReportRecords records(job, kInputChannel, kBufferUnits);
    Record record;
    std::string newField;
    std::string line;
    while (records.next(record)) {
      // One record shifted would shift every later one in the new file.
      if (!records.aligned()) return stopAt(records, showMisalignedRecord);
      if (field.type == AddedFieldType::Blank) {
        line = records.line();
        trimLastField(line);
        line += appendix;
      } else {
        trimLastField(record.back());
        computeNewField(field, record, newField);
        record.push_back(field.numericType() ? numericFieldText(newField, field.places) : newField);
        if (!recordLineReadsBack(record, lastField)) return stopAt(records, showUnwritableRecord);
        assembleRecordLine(record, lastField, line);
      }
      writeLine(kOutputChannel, line);
    }
    closeFile(kOutputChannel);
  } catch (const RuntimeError&) {
    // No part of the new file may outlast the error screen.
    abandonOutputs();
    throw;
  }
  return true;
}

}  // namespace korvinex::korvine6
