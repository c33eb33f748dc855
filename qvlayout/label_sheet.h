// A label sheet: the labels of a labels file (one across, as the labels
// choice writes them to a disk file) side by side, ACROSS to a row.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace korvinex::qvlayout {

struct SheetLayout {
  int across = 3;  // labels side by side, 2 to 4
  int width = 0;   // characters of each column; a longer line is cut
  int lines = 0;   // lines of one label, the lines between labels included
};

// Lays labels out as they come, one row of labels at a time: memory holds
// one row whatever the size of the file. Each label line is cut or filled to
// the column's width (the last label of a row only cut), blanks at the end
// of a sheet line dropped; a last row with fewer labels leaves its other
// columns empty.
class LabelSheet {
 public:
  // EMIT receives each line of the sheet, without its line end.
  LabelSheet(const SheetLayout& layout, std::function<void(std::string_view)> emit);
  // The next line of the labels file.
  void add(std::string_view line);
  // Lays out the last row; the labels file has ended. A labels file whose
  // last label is short (lines() not a multiple of the label's lines) has
  // its short label printed as it stands, so callers check first.
  void finish();
  int64_t lines() const { return linesRead_; }

 private:
  void emitRow();

  SheetLayout layout_;
  std::function<void(std::string_view)> emit_;
  std::vector<std::string> row_;  // the row's label lines, label by label
  size_t filled_ = 0;
  int64_t linesRead_ = 0;
  std::string sheetLine_;
};

}  // namespace korvinex::qvlayout
