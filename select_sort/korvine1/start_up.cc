#include "select_sort/korvine1/start_up.h"

#include <optional>

#include "common/console.h"
#include "common/errors.h"
#include "common/job_parameters.h"
#include "common/number_text.h"
#include "common/record_file.h"
#include "select_sort/korvine1/hand_off.h"
#include "select_sort/korvine1/key_pass.h"
#include "select_sort/korvine1/move_fields.h"
#include "select_sort/korvine1/show_line.h"

namespace korvinex::korvine1 {

namespace {

constexpr const char* kArranging =
    "Your list of values is now being arranged to reduce comparison time.";
constexpr const char* kArrangingTime =
    "For the maximum of 300 items this could take about 5 minutes.";

}  // namespace

std::vector<std::string> readComparisonValues(const std::string& name) {
  std::vector<std::string> values;
  setEndHandler(kValuesChannel);
  try {
    openFile(kValuesChannel, name, 0, 5);
  } catch (const EndOfFile&) {
    clearEndHandler(kValuesChannel);
    return values;
  }
  try {
    for (;;) values.push_back(readItem(kValuesChannel));
  } catch (const EndOfFile&) {
  }
  deleteFile(kValuesChannel);
  return values;
}

SelectionLists prepareLists(const Korvine1Job& job, std::vector<std::string> values) {
  SelectionLists lists;
  if (job.selection.listKind == 'F') {
    showLine(kArranging);
    showLine(kArrangingTime);
    lists.values = arrangeValueList(std::move(values), job.selection.basis);
  } else if (job.selection.listKind == 'R') {
    for (const std::string& v : values)
      lists.records.numbers.push_back(static_cast<int32_t>(valueOfText(v)));
  }
  return lists;
}

void runKorvine1(NamesUsed& namesUsed) {
  openFile(kHandOffChannel, kHandOffFile, 0, 1);
  Korvine1Job job = jobFromParameters(readJobLine(kHandOffChannel));
  const JobParameters& p = job.params;
  namesUsed = {p.inputFile, p.mergeFile, p.outputFile, p.rejectFile};
  if (job.option == '8') {
    deleteFile(kHandOffChannel);
    runMoveFields(job);
  }
  // Lines 2 and 3 are appended when the pass is done; until then the file
  // is not held open, so an error screen leaves it as KORVINEX wrote it.
  closeFile(kHandOffChannel);

  if (std::optional<MultiFieldSort> multi = readMultiFieldSort(p.workDrive)) {
    addLesserFields(job, *multi);
  }
  SelectionLists lists;
  if (job.selection.comparator == "LS") {
    lists =
        prepareLists(job, readComparisonValues(onWorkDrive(p.workDrive, kComparisonValuesFile)));
  }
  runKeyPass(job, lists);
}

}  // namespace korvinex::korvine1
