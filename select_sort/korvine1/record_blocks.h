// The record lines of an input file read in place, in blocks of whole lines
// that the workers of the key pass take one each. Only a plain file is
// taken: its data end with a line end and its last line is not blank. Then
// every line is a record line exactly as RecordLines gives it; blank lines
// at the end and a last line without its line end are left to RecordLines.
#pragma once

#include <cstddef>
#include <string_view>

#include "select_sort/shared/mapped_file.h"

namespace korvinex::korvine1 {

class RecordBlocks {
 public:
  // Maps the file (a DOS name); false when it cannot be mapped or is not plain.
  bool open(std::string_view dosName);
  // The next block: whole lines from where the last one ended, at least
  // bytes long unless the data end first; empty at the end.
  std::string_view next(size_t bytes);
  // Gives back the memory of the blocks handed out so far: they are read.
  void releaseRead();

 private:
  MappedFile file_;
  std::string_view data_;
  size_t at_ = 0;
};

// The lines of a block.
size_t lineCount(std::string_view block);

// Calls line(text) for each line of a block in turn, text as readLine gives
// it: without its LF and one CR before it. Stops when line returns false.
template <class Line>
void forEachLine(std::string_view block, Line line) {
  size_t at = 0;
  while (at < block.size()) {
    const size_t lf = block.find('\n', at);
    size_t end = lf;
    if (end > at && block[end - 1] == '\r') --end;
    if (!line(block.substr(at, end - at))) return;
    at = lf + 1;
  }
}

}  // namespace korvinex::korvine1
