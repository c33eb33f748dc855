#include "common/job_parameters.h"

#include <sys/stat.h>

#include <functional>
#include <tuple>
#include <type_traits>
#include <variant>

#include "common/dos_paths.h"
#include "common/errors.h"
#include "common/item_line.h"
#include "common/job_files.h"

namespace korvinex {

namespace {

using TextRef = std::string& (*)(JobParameters&);
using IntegerRef = int32_t& (*)(JobParameters&);
using RealRef = double& (*)(JobParameters&);
using ItemRef = std::variant<TextRef, IntegerRef, RealRef>;

// The variant's alternative in ref decides how an item is read and written; the type inside info
// is only passed on to callers of jobItemTable.
struct JobItem {
  JobItemInfo info;
  ItemRef ref;
};

// These three return their argument unchanged. Their parameter type makes a captureless lambda
// convert to the matching function pointer, so a row that names the wrong one, such as text for
// the int32_t recordCount, does not compile.
constexpr TextRef text(TextRef r) { return r; }
constexpr IntegerRef integer(IntegerRef r) { return r; }
constexpr RealRef real(RealRef r) { return r; }

using T = JobItemType;
// The position is stored as information only: readJobLine and fromLineOne go by a row's index in
// the table, so rows must stand in order of position without gaps. The type and ctor arguments are
// not checked against each other and have to be kept in step by hand.
#define KX_ITEM(pos, type, ctor, member, meaning)                                      \
  JobItem {                                                                            \
    {pos, T::type, meaning}, ctor([](JobParameters & j) -> auto& { return j.member; }) \
  }

// The one definition of line 1: position, type, meaning and where it lives.
const JobItem kJobItems[kJobItemCount] = {
    KX_ITEM(1, Text, text, option, "option number as accepted at the main menu"),
    KX_ITEM(2, Text, text, inputFile, "input file name as entered"),
    KX_ITEM(3, Text, text, mergeFile, "merge file name as entered; empty if none"),
    KX_ITEM(4, Integer, integer, recordCount, "number of records, both files together"),
    KX_ITEM(5, Integer, integer, longestRecord, "length of the longest record, CR LF not counted"),
    KX_ITEM(6, Integer, integer, fieldCount, "number of fields per record"),
    KX_ITEM(7, Integer, integer, sortField, "major sort field; option 2 the comparison field"),
    KX_ITEM(8, Text, text, sortBasis, "sort basis N or C"),
    KX_ITEM(9, Text, text, selectionKind, "selection kind F, I or R"),
    KX_ITEM(10, Text, text, includeExclude, "I include or E exclude"),
    KX_ITEM(11, Integer, integer, compareField, "comparison field number"),
    KX_ITEM(12, Text, text, compareBasis, "comparison basis N or C"),
    KX_ITEM(13, Text, text, compareValue, "one-value comparison value, character basis"),
    KX_ITEM(14, Text, text, comparator, "comparator code"),
    KX_ITEM(15, Text, text, upperLimit, "BT upper limit as entered"),
    KX_ITEM(16, Text, text, lowerLimit, "BT lower limit as entered"),
    KX_ITEM(17, Text, text, outputFile, "output file name as entered"),
    KX_ITEM(18, Text, text, rejectFile, "rejected-records file name; empty for none"),
    KX_ITEM(19, Text, text, item19, "N for options 1, 2, 3; empty otherwise"),
    KX_ITEM(20, Integer, integer, outputRecordLength,
            "output record length incl. CR LF; 0 variable"),
    KX_ITEM(21, Text, text, sortOrder, "sort order A or D"),
    KX_ITEM(22, Integer, integer, sortCharacters, "characters of the sort field in the key"),
    KX_ITEM(23, Integer, integer, compareValueLength, "length of the one-value comparison value"),
    KX_ITEM(24, Real, real, compareNumber, "one-value comparison value as a number"),
    KX_ITEM(25, Integer, integer, lowerLimitLength, "length of the BT lower limit"),
    KX_ITEM(26, Integer, integer, upperLimitLength, "length of the BT upper limit"),
    KX_ITEM(27, Integer, integer, rangeStart, "starting record position of RR"),
    KX_ITEM(28, Integer, integer, rangeEnd, "ending record position of RR"),
    KX_ITEM(29, Text, text, listKind, "kind of LS list: F values, R record numbers"),
    KX_ITEM(30, Text, text, inputForm, "record form of the input file: R, S or empty"),
    KX_ITEM(31, Text, text, mergeForm, "record form of the merge file: R, S or empty"),
    KX_ITEM(32, Text, text, workDrive, "work drive, a letter and a colon"),
    KX_ITEM(33, Text, text, sortQualifier, "sort qualifier"),
    KX_ITEM(34, Integer, integer, patternCount, "number of contains patterns"),
    KX_ITEM(35, Text, text, patterns[0], "contains pattern 1"),
    KX_ITEM(36, Text, text, patterns[1], "contains pattern 2"),
    KX_ITEM(37, Text, text, patterns[2], "contains pattern 3"),
    KX_ITEM(38, Text, text, patterns[3], "contains pattern 4"),
    KX_ITEM(39, Text, text, patterns[4], "contains pattern 5"),
    KX_ITEM(40, Text, text, memoryMonitor, "memory-monitor flag Y, N or empty"),
};
#undef KX_ITEM

// Must stay below kJobItems, as it copies from that table during initialization and objects of one
// source file are initialized in order of definition.
const std::array<JobItemInfo, kJobItemCount> kJobItemInfos = [] {
  std::array<JobItemInfo, kJobItemCount> infos{};
  for (int i = 0; i < kJobItemCount; ++i) infos[i] = kJobItems[i].info;
  return infos;
}();

// The returned Item holds its own copy of the value, so it stays valid when the job changes or
// goes away.
Item itemOf(const JobParameters& job, const ItemRef& ref) {
  // The table hands out references for reading and writing alike; reading
  // through it never changes the job.
  auto& j = const_cast<JobParameters&>(job);
  return std::visit([&j](auto r) -> Item { return r(j); }, ref);
}

// Reads one item of the given type into its place in the job.
void readInto(int channel, JobParameters& job, const ItemRef& ref) {
  std::visit(
      [&](auto r) {
        using R = decltype(r);
        // The branch has to be chosen at compile time: the lambda is instantiated once for each
        // pointer type, and an integer member could not be assigned the string of readItem.
        if constexpr (std::is_same_v<R, TextRef>) {
          r(job) = readItem(channel);
        } else if constexpr (std::is_same_v<R, IntegerRef>) {
          r(job) = readIntegerItem(channel);
        } else {
          r(job) = readRealItem(channel);
        }
      },
      ref);
}

// The one definition of the 7-item line 1 of options 6, 7 and 9.
const auto kDataEntryItems = std::make_tuple(  //
    lineItem(&JobParameters::option), lineItem(&JobParameters::inputForm),
    lineItem(&JobParameters::inputFile), lineItem(&JobParameters::longestRecord),
    lineItem(&JobParameters::recordCount), lineItem(&JobParameters::fieldCount),
    lineItem(&JobParameters::lastFieldType));

// The one definition of lines 2 to 4, in line order, each item with the item
// of line 1 it copies. The key type is the one KORVINE1 settled for the
// job, not item 8 as entered.
const auto kSortPassItems = std::make_tuple(  //
    lineItem(4, &SortPassLine::recordCount), lineItem(21, &SortPassLine::sortOrder),
    lineItem(&SortPassLine::keyType), lineItem(32, &SortPassLine::workDrive),
    lineItem(40, &SortPassLine::memoryMonitor));
const auto kMergeItems = std::make_tuple(  //
    lineItem(1, &MergeLine::option), lineItem(2, &MergeLine::inputFile),
    lineItem(3, &MergeLine::mergeFile), lineItem(4, &MergeLine::recordCount),
    lineItem(5, &MergeLine::longestRecord), lineItem(17, &MergeLine::outputFile),
    lineItem(18, &MergeLine::rejectFile), lineItem(19, &MergeLine::item19),
    lineItem(20, &MergeLine::outputRecordLength), lineItem(21, &MergeLine::sortOrder),
    lineItem(&MergeLine::keyType), lineItem(30, &MergeLine::inputForm),
    lineItem(31, &MergeLine::mergeForm), lineItem(32, &MergeLine::workDrive));
const auto kSortTotalItems = std::make_tuple(  //
    lineItem(&SortTotals::runs), lineItem(&SortTotals::comparisons),
    lineItem(&SortTotals::exchanges));

// The one definition of "MLTXSRTX.$$$".
const auto kMultiFieldSortItems = std::make_tuple(  //
    lineItem(&MultiFieldSort::lesserFields), lineItem(&MultiFieldSort::majorCharacters),
    lineItem(&MultiFieldSort::secondField), lineItem(&MultiFieldSort::secondCharacters),
    lineItem(&MultiFieldSort::thirdField), lineItem(&MultiFieldSort::thirdCharacters),
    lineItem(&MultiFieldSort::secondQualifier), lineItem(&MultiFieldSort::thirdQualifier));

// The line's items that copy line 1, taken from its items; the others stay
// as a fresh Line has them.
template <typename Line, typename Items>
Line fromLineOne(const std::vector<Item>& line1, const Items& items) {
  // LINE1 must be the 40-item form. Item 21 is taken from index 20, which the 7-item form does not
  // have, so at() throws there. std::get throws as well when a table row pairs a member with an
  // item of another type.
  Line line;
  forEachItem(items, [&](const auto& item) {
    if (item.lineOneItem == 0) return;
    auto& value = line.*item.member;
    value = std::get<std::remove_reference_t<decltype(value)>>(
        line1.at(static_cast<size_t>(item.lineOneItem - 1)));
  });
  return line;
}

}  // namespace

std::span<const JobItemInfo> jobItemTable() { return kJobItemInfos; }

// An empty name means no file and matches nothing, not even another empty name; otherwise a job
// without a merge file would claim every empty name as its data file. Equal spellings settle the
// question before sameFile is asked.
bool sameJobFile(std::string_view a, std::string_view b) {
  if (a.empty() || b.empty()) return false;
  return a == b || sameFile(a, b);
}

namespace {

bool isDataFileOf(std::string_view inputFile, std::string_view mergeFile, std::string_view name) {
  return sameJobFile(name, inputFile) || sameJobFile(name, mergeFile);
}

}  // namespace

bool isJobDataFile(const JobParameters& job, std::string_view name) {
  return isDataFileOf(job.inputFile, job.mergeFile, name);
}

bool isJobDataFile(const MergeLine& job, std::string_view name) {
  return isDataFileOf(job.inputFile, job.mergeFile, name);
}

bool isDataEntryOption(std::string_view option) {
  return option == "6" || option == "7" || option == "9";
}

// Both forms begin with the option but part ways after it: the record count is item 4 of the long
// form and item 5 of the short one. A reader therefore has to know the form before it picks
// readJobLine or readDataEntryLine.
std::vector<Item> jobLineItems(const JobParameters& job) {
  if (isDataEntryOption(job.option)) return lineValues(job, kDataEntryItems);
  std::vector<Item> items;
  items.reserve(kJobItemCount);
  for (const JobItem& item : kJobItems) items.push_back(itemOf(job, item.ref));
  return items;
}

void writeHandOff(const JobParameters& job) {
  std::vector<Item> items = jobLineItems(job);
  writeWholeFile(kHandOffFile, 1, [&](int channel) { writeItems(channel, items); });
}

// Reads the first ITEMS items of the long form; later members stay as a fresh JobParameters has
// them. With 28 the last one read is rangeEnd and listKind is untouched; 45 is cut to 40, and zero
// or less reads nothing.
JobParameters readJobLine(int channel, int items) {
  JobParameters job;
  if (items > kJobItemCount) items = kJobItemCount;
  for (int i = 0; i < items; ++i) readInto(channel, job, kJobItems[i].ref);
  return job;
}

JobParameters readDataEntryLine(int channel) {
  return readLineItems<JobParameters>(channel, kDataEntryItems);
}

void writeSortLines(int channel, const JobParameters& job, std::string_view keyType) {
  const std::vector<Item> line1 = jobLineItems(job);
  SortPassLine line2 = fromLineOne<SortPassLine>(line1, kSortPassItems);
  line2.keyType = keyType;
  writeLineItems(channel, line2, kSortPassItems);
  MergeLine line3 = fromLineOne<MergeLine>(line1, kMergeItems);
  line3.keyType = keyType;
  writeLineItems(channel, line3, kMergeItems);
}

void writeSortTotals(int channel, const SortTotals& totals) {
  writeLineItems(channel, totals, kSortTotalItems);
}

SortPassLine readSortPassLine(int channel) {
  return readLineItems<SortPassLine>(channel, kSortPassItems);
}

MergeLine readMergeLine(int channel) { return readLineItems<MergeLine>(channel, kMergeItems); }

SortTotals readSortTotals(int channel) {
  return readLineItems<SortTotals>(channel, kSortTotalItems);
}

// The callback writes no items: the file's presence is the whole message.
void createReturnMarker() {
  writeWholeFile(kReturnMarkerFile, 1, [](int) {});
}

// Tells whether the marker was there, so its presence has to be looked up before the removal.
bool removeReturnMarker() {
  bool existed = !matchingFiles(kReturnMarkerFile).empty();
  if (existed) removeFile(kReturnMarkerFile);
  return existed;
}

// Joins the two without a separator: "B:" and "JOB.$$$" give "B:JOB.$$$", and an empty drive
// leaves the bare name.
std::string onWorkDrive(std::string_view workDrive, std::string_view name) {
  std::string path(workDrive);
  path += name;
  return path;
}

// An empty host path passes unchecked. stat follows links, so a link to a folder passes too; a
// missing path or a plain file raises ME.
void requireWorkDrive(std::string_view workDrive) {
  const std::string folder = hostPath(workDrive);
  struct stat st;
  if (folder.empty() || (::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) return;
  setLastErrorCode("ME");
  // The error code is recorded first, since nothing after the throw would run.
  throw RuntimeError{"ME", folder};
}

void writeMultiFieldSort(std::string_view workDrive, const MultiFieldSort& sort) {
  writeWholeFile(onWorkDrive(workDrive, kMultiSortFile), 1,
                 [&](int channel) { writeLineItems(channel, sort, kMultiFieldSortItems); });
}

// Gives nullopt when there is no such file. The values are copied out before deleteFile is called
// on the channel, so the settings are meant for one reader.
std::optional<MultiFieldSort> readMultiFieldSort(std::string_view workDrive) {
  std::string name = onWorkDrive(workDrive, kMultiSortFile);
  if (matchingFiles(name).empty()) return std::nullopt;
  const int channel = takeChannel();
  openFile(channel, name, 0, 1);
  const MultiFieldSort sort = readLineItems<MultiFieldSort>(channel, kMultiFieldSortItems);
  deleteFile(channel);
  return sort;
}

void claimHandOff() {
  claimJobFile(kHandOffFile);
  claimJobFile(kReturnMarkerFile);
}

// Call it once the work drive is known: claimJobFile settles the folder at the call. The files
// themselves need not exist yet, and repeating the call for the same drive adds no claims.
void claimSortWorkFiles(std::string_view workDrive) {
  for (std::string_view name : kSortWorkFiles) claimJobFile(onWorkDrive(workDrive, name));
}

void removeSortLeftovers(std::string_view workDrive) {
  for (std::string_view name : kSortWorkFiles) {
    for (const std::string& path : matchingFiles(onWorkDrive(workDrive, name))) {
      // matchingFiles gives host paths while removeFile is handed a DOS name, so the last part
      // goes back onto the drive: "WORK/ZXYXMX1.$$$" on "B:" becomes "B:ZXYXMX1.$$$". Without a
      // slash, rfind gives npos, and adding 1 wraps to 0, which keeps the whole name.
      removeFile(onWorkDrive(workDrive, path.substr(path.rfind('/') + 1)));
    }
  }
}

}  // namespace korvinex
