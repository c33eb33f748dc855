// Subtotals by category: one numeric field of a line listing summed
// separately for up to 20 values of another field, everything else as "ALL
// OTHERS". The first item given with "NS" asks for it; the section follows
// the totals line.
#pragma once

#include <cstdint>
#include <vector>

#include "common/field_list.h"
#include "common/record.h"
#include "reports/report_design.h"
#include "reports/report_session.h"

namespace korvinex::korvine6 {

struct ReportRun;

inline constexpr int kMaxCategories = 20;

// What one category (or all other values) gathered in a run.
struct SubtotalLine {
  double sum = 0;
  int32_t hits = 0;
  double smallest = 0;
  double largest = 0;
};

struct SubtotalSums {
  explicit SubtotalSums(size_t count) : categories(count) {}
  std::vector<SubtotalLine> categories;  // in the order of the design's categories
  SubtotalLine others;
};

// The questions after the first "NS" item: the category field (shown LIST,
// the item selection's field list), up to 20 categories, and for a screen
// listing the scrolling summary.
void askSubtotalCategories(const ReportSession& session, ReportDesign& design,
                           const FieldTable& list);

// Adds a printed record: to every category its category field equals in
// capitals (a category given twice counts it twice), else to all others.
void addToSubtotals(const SubtotalDesign& design, const Record& record, SubtotalSums& sums);

// The section after the totals line: into a disk report once; otherwise
// after "HIT RETURN FOR SUBTOTALS...", with its reprints on the printer and
// the longest data of each field on request.
void printSubtotalSection(ReportRun& run);

}  // namespace korvinex::korvine6
