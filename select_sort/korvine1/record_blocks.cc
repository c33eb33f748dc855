#include "select_sort/korvine1/record_blocks.h"

#include <algorithm>

namespace korvinex::korvine1 {

bool RecordBlocks::open(std::string_view dosName) {
  if (!file_.open(dosName, true)) return false;
  data_ = file_.data();
  at_ = 0;
  if (data_.empty() || data_.back() != '\n') return false;
  // The last line, without its LF and a CR before it, must hold something.
  std::string_view last = data_.substr(0, data_.size() - 1);
  if (!last.empty() && last.back() == '\r') last.remove_suffix(1);
  return !last.empty() && last.back() != '\n';
}

std::string_view RecordBlocks::next(size_t bytes) {
  if (at_ >= data_.size()) return {};
  const size_t from = at_;
  const size_t lf =
      data_.find('\n', std::min(data_.size() - 1, from + std::max<size_t>(bytes, 1) - 1));
  at_ = lf + 1;  // the data end with a LF
  return data_.substr(from, at_ - from);
}

void RecordBlocks::releaseRead() { file_.dropBefore(at_); }

size_t lineCount(std::string_view block) { return countLineEnds(block); }

}  // namespace korvinex::korvine1
