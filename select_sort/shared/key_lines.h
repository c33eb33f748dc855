// The key lines of "ZXYXWORX.$$$" and of the run files. A line is a record
// number, a comma and the key: quoted, or bare for the numeric keys of
// option 1. A quoted key runs from its opening quote to the last double
// quote of its line, not to the first as an item would: a sort field may
// hold double quotes, and they stand in the key as they are (a key never
// holds CR or LF), so only the last quote of the line can be the closing one.
//
// They are read fast from the mapped file, split at its line ends and parsed
// by the workers, while the lines have the simple form the programs write (a
// record number of digits, a comma, a quoted key or a bare one without
// quotes or commas, CR LF); any other line is read through the channel, line
// by line (readKeyLine), which gives the same record number and key for
// every line of the simple form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "select_sort/shared/mapped_file.h"

namespace korvinex {

// Key lines as read: record numbers and the key texts laid end to end (key
// k is texts[starts[k], starts[k + 1])).
struct KeyLines {
  std::vector<int32_t> recordNumbers;
  std::string texts;
  std::vector<uint32_t> starts{0};

  size_t size() const { return recordNumbers.size(); }
  std::string_view text(size_t k) const {
    return std::string_view(texts).substr(starts[k], starts[k + 1] - starts[k]);
  }
};

// The record number and key of one line (without its line end): the number
// is the integer item before the first comma; a key that opens with a quote
// ends at the last quote of the line (or the line's end, when there is no
// other), a bare key at a comma. A line without a comma has an empty key.
void splitKeyLine(std::string_view line, int32_t& recordNumber, std::string_view& key);

// Reads the next line of the channel and splits it (splitKeyLine), the key
// into key. At the end of the channel, EndOfFile when it has an end handler.
void readKeyLine(int channel, int32_t& recordNumber, std::string& key);

// Parses one line of the simple form at p (before end): its record number
// and key text (a view into the bytes); p is moved past its line end. False
// for any other line, p then unmoved.
bool parseKeyLine(const char*& p, const char* end, int32_t& recordNumber, std::string_view& text);

// Parses whole lines of the simple form, appending to lines; false (lines
// then hold what came before the refused line) at the first other line.
bool parseKeyLines(std::string_view bytes, KeyLines& lines);

// A file of key or run lines mapped for reading; its data end at the first
// Ctrl-Z. It is read from start to end, and only what is being read stays
// resident.
class MappedKeyFile {
 public:
  // Maps the file (a DOS name); false when it cannot be opened.
  bool open(std::string_view dosName);
  // Passes over up to count lines (each ending at LF); returns how many.
  size_t skipLines(size_t count);
  // Reads up to count lines into lines. False when one of them is not of
  // the simple form or the data end inside a line; nothing is consumed then.
  bool readLines(size_t count, KeyLines& lines);
  // Reads the next line, line by line, when it has the simple form: its
  // record number and key (a view into the mapped file). False at the end of
  // the data or at a line of another form, which is not consumed.
  bool readLine(int32_t& recordNumber, std::string_view& key);
  // Every line consumed: the end of the data.
  bool atEnd() const { return at_ >= end_; }
  // Lines consumed so far.
  size_t linesRead() const { return linesRead_; }

 private:
  // The lines read will not be read again: their memory is given back.
  void giveBackRead();
  // The end of up to count lines from at, and how many there were.
  size_t endOfLines(size_t at, size_t count, size_t& found) const;

  MappedFile file_;
  const char* data_ = nullptr;
  size_t end_ = 0;
  size_t at_ = 0;
  size_t given_ = 0;  // the memory before it is given back
  size_t linesRead_ = 0;
};

}  // namespace korvinex
