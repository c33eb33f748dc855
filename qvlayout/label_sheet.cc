/*
 * Gathers label lines in row_ until a full row of labels is held, then emitRow turns them into
 * sheet lines that run across the labels. filled_ counts the lines held and returns to 0 after
 * each row, so finish must follow the last add, or a part-filled row is never emitted.
 */
#include "qvlayout/label_sheet.h"

#include <utility>

#include "common/charset.h"
#include "common/format.h"

namespace korvinex::qvlayout {

LabelSheet::LabelSheet(const SheetLayout& layout, std::function<void(std::string_view)> emit)
    : layout_(layout),
      emit_(std::move(emit)),
      row_(static_cast<size_t>(layout.across) * static_cast<size_t>(layout.lines)) {}

void LabelSheet::add(std::string_view line) {
  row_[filled_].assign(line);
  ++linesRead_;
  if (++filled_ == row_.size()) emitRow();
}

void LabelSheet::finish() {
  if (filled_ > 0) emitRow();
}

void LabelSheet::emitRow() {
  const size_t height = static_cast<size_t>(layout_.lines);
  const size_t width = static_cast<size_t>(layout_.width);
  // Rounds up so that a short last label still gets its column: 7 lines of height 3 make 3 labels.
  const size_t labels = (filled_ + height - 1) / height;
  for (size_t r = 0; r < height; ++r) {
    sheetLine_.clear();
    for (size_t label = 0; label < labels; ++label) {
      const size_t at = label * height + r;
      const std::string_view text = at < filled_ ? std::string_view(row_[at]) : std::string_view();
      if (label + 1 < labels) {
        appendFittedText(sheetLine_, text, width);
      } else {
        sheetLine_.append(leadingCharacters(text, width));
      }
    }
    const size_t end = sheetLine_.find_last_not_of(' ');
    sheetLine_.resize(end == std::string::npos ? 0 : end + 1);
    emit_(sheetLine_);
  }
  filled_ = 0;
}

}  // namespace korvinex::qvlayout
