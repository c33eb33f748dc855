// The answers of one job as line 1 of the hand-off file "ZXYXUESX.$$$", the
// other small files KORVINEX leaves for the modules (the return marker and the
// multi-field sort file "MLTXSRTX.$$$"), and how every module reads them back
// by position. One table in job_parameters.cc defines each line (line 1's
// 40 items and its 7-item form; lines 2 to 4: each item's type, place and the
// line-1 item it copies; the line of "MLTXSRTX.$$$"), and every writer and
// reader goes through it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/record_file.h"
#include "common/work_files.h"

namespace korvinex {

inline constexpr int kJobItemCount = 40;       // line 1, options 1, 2, 3, 4, 5, 8
inline constexpr int kDataEntryItemCount = 7;  // line 1, options 6, 7, 9
inline constexpr int kContainsPatterns = 5;

// The answers of one job. Every item starts empty or 0 (a fresh value); the
// comment names the item's position in the 40-item line.
struct JobParameters {
  std::string option;              // 1  as accepted at the main menu
  std::string inputFile;           // 2  as entered
  std::string mergeFile;           // 3  empty if none
  int32_t recordCount = 0;         // 4  both files together
  int32_t longestRecord = 0;       // 5  CR LF not counted
  int32_t fieldCount = 0;          // 6  1..40
  int32_t sortField = 0;           // 7  major sort field; option 2: comparison field
  std::string sortBasis;           // 8  "N" or "C"
  std::string selectionKind;       // 9  "F", "I", "R"
  std::string includeExclude;      // 10 "I" or "E"
  int32_t compareField = 0;        // 11
  std::string compareBasis;        // 12 "N" or "C"
  std::string compareValue;        // 13 one-value comparison, character basis
  std::string comparator;          // 14 "EQ" ... "CTANY", "RR"
  std::string upperLimit;          // 15 "BT" upper limit as entered
  std::string lowerLimit;          // 16 "BT" lower limit as entered
  std::string outputFile;          // 17 as entered
  std::string rejectFile;          // 18 empty for none
  std::string item19;              // 19 "N" for options 1, 2, 3
  int32_t outputRecordLength = 0;  // 20 CR LF included; 0 variable length
  std::string sortOrder;           // 21 "A" or "D"
  int32_t sortCharacters = 0;      // 22 characters of the sort field in the key
  int32_t compareValueLength = 0;  // 23
  double compareNumber = 0;        // 24 one-value comparison, numeric basis
  int32_t lowerLimitLength = 0;    // 25
  int32_t upperLimitLength = 0;    // 26
  int32_t rangeStart = 0;          // 27 "RR" first record position
  int32_t rangeEnd = 0;            // 28 "RR" last record position
  std::string listKind;            // 29 "F" values, "R" record numbers
  std::string inputForm;           // 30 "R" fixed, "S" variable, empty untested
  std::string mergeForm;           // 31
  std::string workDrive;           // 32 a letter and ":"
  std::string sortQualifier;       // 33 last character of the major-field answer
  int32_t patternCount = 0;        // 34 contains patterns entered, 1..5
  std::array<std::string, kContainsPatterns> patterns;  // 35..39 upper case
  std::string memoryMonitor;                            // 40 "Y", "N" or empty

  // Only in the 7-item line (its item 7): "C" or "N" from the first record.
  std::string lastFieldType;
};

enum class JobItemType { Text, Integer, Real };

// One item of the 40-item line: its position (1..40), type and meaning.
struct JobItemInfo {
  int position;
  JobItemType type;
  std::string_view meaning;
};

// The 40 items in line order.
std::span<const JobItemInfo> jobItemTable();

// Two names of a job denote the same file: equal as entered, or the same
// file however written (sameFile: a different case, drive or path). An empty
// name is no file and the same as none.
bool sameJobFile(std::string_view a, std::string_view b);

// NAME is the job's input file or its merge file: what no other file of the
// job (an output, a stored format, a prompt file) may be.
bool isJobDataFile(const JobParameters& job, std::string_view name);

// True for the options whose line 1 has the 7-item layout ("6", "7", "9").
bool isDataEntryOption(std::string_view option);

// The items of line 1 as written: 40 for options 1, 2, 3, 4, 5, 8; 7 for
// options 6, 7, 9 (option, record form, data file, longest record, record
// count, fields, last-field type).
std::vector<Item> jobLineItems(const JobParameters& job);

// Writes "ZXYXUESX.$$$" in the current directory anew with line 1 of the job
// (createFile truncates an earlier one) and closes it. File errors as thrown
// by the record layer ("ME", "DW").
void writeHandOff(const JobParameters& job);

// Reads the 40-item line 1 by position from an open channel (one read
// statement), at most `items` of them (KORVINE6 reads 39); the channel stays
// open for readers that go on. End of file as the record layer throws it.
JobParameters readJobLine(int channel, int items = kJobItemCount);

// Reads the 7-item line 1 from an open channel into option, inputForm,
// inputFile, longestRecord, recordCount, fieldCount and lastFieldType.
JobParameters readDataEntryLine(int channel);

// Line 2, appended by KORVINE1 for the sort passes.
struct SortPassLine {
  int32_t recordCount = 0;    // item 4
  std::string sortOrder;      // item 21
  std::string keyType;        // "C" or "N", as KORVINE1 settled it for the job
  std::string workDrive;      // item 32
  std::string memoryMonitor;  // item 40
};

// Line 3, appended by KORVINE1 for the merge and the output stage.
struct MergeLine {
  std::string option;              // item 1
  std::string inputFile;           // 2
  std::string mergeFile;           // 3
  int32_t recordCount = 0;         // 4
  int32_t longestRecord = 0;       // 5
  std::string outputFile;          // 17
  std::string rejectFile;          // 18
  std::string item19;              // 19
  int32_t outputRecordLength = 0;  // 20
  std::string sortOrder;           // 21
  std::string keyType;             // as in line 2
  std::string inputForm;           // 30
  std::string mergeForm;           // 31
  std::string workDrive;           // 32
};

// NAME is the input file or the merge file of line 3's job: the same test
// as isJobDataFile of the whole job, for the output stage.
bool isJobDataFile(const MergeLine& job, std::string_view name);

// Line 4, appended by KORVINE2 after the last sort pass (options 1 and 3).
struct SortTotals {
  int32_t runs = 0;
  double comparisons = 0;
  double exchanges = 0;
};

// Writes lines 2 and 3 of the job on an open channel, each item with the
// type it has in line 1.
void writeSortLines(int channel, const JobParameters& job, std::string_view keyType);
void writeSortTotals(int channel, const SortTotals& totals);

// Read lines 2, 3 and 4 by position from an open channel, each from where the
// previous line ended. End of file as the record layer throws it.
SortPassLine readSortPassLine(int channel);
MergeLine readMergeLine(int channel);
SortTotals readSortTotals(int channel);

// The return marker: created empty just before a module is chained; removed
// as the first thing KORVINEX does. removeReturnMarker tells whether it was there.
void createReturnMarker();
bool removeReturnMarker();

// "MLTXSRTX.$$$": the lesser fields of a multi-field sort.
struct MultiFieldSort {
  int32_t lesserFields = 0;     // 1 or 2
  int32_t majorCharacters = 0;  // 1..10, 6 for a date
  int32_t secondField = 0;
  int32_t secondCharacters = 0;  // 1..10, 6 for a date
  int32_t thirdField = 0;        // 0 if none
  int32_t thirdCharacters = 0;   // 0 if none
  std::string secondQualifier;   // last character of its answer
  std::string thirdQualifier;    // empty if none
};

// The work-drive DOS name of a work file: the drive text ("B:", or empty for
// the current directory) followed by the name.
std::string onWorkDrive(std::string_view workDrive, std::string_view name);

// A work drive mapped to a folder that is not there: "ME" naming that folder,
// before any work file or the hand-off is written for a job that could not
// make its work files. Every other drive passes.
void requireWorkDrive(std::string_view workDrive);

// Writes "MLTXSRTX.$$$" on the work drive: one line of the eight items.
void writeMultiFieldSort(std::string_view workDrive, const MultiFieldSort& sort);

// Reads "MLTXSRTX.$$$" from the work drive and deletes it; nullopt (a
// one-field sort) when it is absent.
std::optional<MultiFieldSort> readMultiFieldSort(std::string_view workDrive);

// A module's claim on the files of the job it took over (job_files.h), which
// go if the job ends by Ctrl-C or the error screen: the hand-off and the
// return marker, before anything is read; then, once the work drive is
// known, every file of kSortWorkFiles there.
void claimHandOff();
void claimSortWorkFiles(std::string_view workDrive);

// Removes every file of kSortWorkFiles that an abandoned, failed or
// interrupted job left on the work drive (lesser sort fields, keys, pass
// state, run files, temporary outputs), so that none leaks into the next
// sort nor stays taking room. Called right after the work drive is answered,
// when a job is abandoned, and by KORVINE2 when a pass fails; an interrupted
// sort resumes only until the next job's work drive is answered.
void removeSortLeftovers(std::string_view workDrive);

}  // namespace korvinex
