// Option 5's copy: every record of the input files written to the output
// file with the new field (or the empty fields) added at its end, computed
// from the choices of the added-fields dialogue.
#pragma once

#include <string>
#include <vector>

#include "common/job_parameters.h"
#include "common/record.h"

namespace korvinex::korvine6 {

// The kinds of new field, by their letters at the type menu.
enum class AddedFieldType : char {
  Total = 'A',       // the sum of some fields
  Blank = 'B',       // n empty fields
  Calculated = 'C',  // the first field and the second, by a process
  Factored = 'F',    // a field and a keyed-in factor, by a process
  Running = 'R',     // the running total of a field
  Joined = 'J',      // the beginnings of two fields and a separator
  Keyed = 'K',       // the same typed value for every record
  LastName = 'L',    // the last name of a full-name field
};

// What the dialogue chose, once for the whole run. Fields are numbered from 1.
struct AddedField {
  AddedFieldType type = AddedFieldType::Total;
  int firstField = 0;         // C, F, R, J; L the full name
  int secondField = 0;        // C the factor's field, J the field joined on
  std::vector<int> totalled;  // A
  int process = 1;            // C, F: 1 multiply, 2 divide, 3 add, 4 subtract
  double factor = 0;          // F, never 0
  int places = 0;             // A, C, F, R: 0..4
  int firstLength = 0;        // J: 1..50
  int secondLength = 0;       // J: 1..50
  std::string separator;      // J
  std::string keyedValue;     // K
  bool numeric = false;       // K typed as a number; B a numeric new last field
  int blankFields = 0;        // B: at least 1

  bool numericType() const {
    return type == AddedFieldType::Total || type == AddedFieldType::Calculated ||
           type == AddedFieldType::Factored || type == AddedFieldType::Running;
  }
};

// The new field of a record. The running total goes on from NEW_FIELD, the
// value of the record before (empty before the first); the numeric kinds give
// its number text, unformatted.
void computeNewField(const AddedField& field, const Record& record, std::string& newField);

// How a numeric new field is written, from its number text and the places:
// a text with an exponent as it stands, an integer without a fraction,
// otherwise the value rounded to the places, as wide as its digits and sign.
std::string numericFieldText(const std::string& numberText, int places);
// The same by the format engine from the text's value, as a report prints
// it: numericFieldText gives exactly these texts, from the text's own digits
// wherever they are all held (every number text of a value below 10^12).
std::string numericFieldTextByFormat(const std::string& numberText, int places);

// The last name of a full name: the last word of the part before the first
// comma; empty when that part is a single word.
std::string lastNameOf(const std::string& fullName);

// What a blank-fields copy appends to each line: n - 1 commas and ",\"\"" for
// a character last field, n commas for a numeric one.
std::string blankFieldsAppendix(const AddedField& field);

// Copies the job's input files (the second after the first) to its output
// file, which replaces an old file of the name only when it is complete.
// A record that does not split into the file's fields, or whose new line
// would not read back, stops the copy with its screen, leaving no output;
// the caller then goes back to KORVINEX. An error ("DW" on a full disk)
// removes the unfinished output before it is thrown. True when the output
// is complete.
bool copyWithAddedField(const JobParameters& job, const AddedField& field);

}  // namespace korvinex::korvine6
