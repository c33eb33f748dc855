// The names of the small files the programs keep beside the user's data:
// those through which they hand a job on (each written by one program and
// deleted by its last reader), the work files of one program, and the two
// settings files data entry reads. These are the one place the names are
// spelt.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace korvinex {

// In the current directory.
inline constexpr std::string_view kHandOffFile = "ZXYXUESX.$$$";       // the job's parameters
inline constexpr std::string_view kReturnMarkerFile = "qvzxyxlo.$$$";  // a module is running
inline constexpr std::string_view kPromptHistoryFile = "pmtzxy$.$$$";  // the last 8 prompt files
// KORVINE4's job state across the restart that frees the key index.
inline constexpr std::string_view kRestartFile = "ZXYXDIMX.$$$";
// KORVINE4 reads these two if they are there, and never writes them: the
// abbreviations of data entry, and the number of the printer it tests.
inline constexpr std::string_view kAbbreviationFile = "globals";
inline constexpr std::string_view kPrinterNumberFile = "qvlptnum.cde";
// KORVINE6's pre-formatted tabular block report, between its two passes.
inline constexpr std::string_view kBlockReportFile = "xwryy.$$$";
// KORVINEX's copy of a file's first line, read back to count its fields.
inline constexpr std::string_view kFieldTestFile = "ZXYXTESX.$$$";

// On the work drive of a sort or selection job.
inline constexpr std::string_view kComparisonValuesFile = "ZXYXCOMX.$$$";  // value or record lists
inline constexpr std::string_view kMultiSortFile = "MLTXSRTX.$$$";         // lesser sort fields
inline constexpr std::string_view kKeyFile = "ZXYXWORX.$$$";            // keys or selection marks
inline constexpr std::string_view kSortPassStateFile = "ZXYXLEFX.$$$";  // where the sort passes are
// The pass state is written here first and renamed, so that an interrupted
// pass never leaves it half written.
inline constexpr std::string_view kSortPassStateNewFile = "ZXYXLEFN.$$$";

// An output being written, beside the file it is to replace (record_file.h):
// this prefix and three characters, with the work files' extension.
inline constexpr std::string_view kTemporaryOutputPrefix = "ZXYXT";

// Every file a sort or selection job leaves on its work drive, as DOS names
// (the run files and temporary outputs as wildcards): what an interrupted or
// failed job may have left there.
inline constexpr std::array<std::string_view, 7> kSortWorkFiles = {
    kMultiSortFile,        kComparisonValuesFile, kKeyFile,       kSortPassStateFile,
    kSortPassStateNewFile, "ZXYXMX*.$$$",         "ZXYXT???.$$$",
};

// Every name the programs write and delete for themselves, as DOS names
// (the run files and temporary outputs as wildcards), in any folder: a file
// of the user's under one of them would be overwritten or deleted by a later
// job, so no question for a file to create takes one.
inline constexpr std::array<std::string_view, 13> kWorkFileNames = {
    kHandOffFile,     kReturnMarkerFile,  kPromptHistoryFile,    kRestartFile,
    kBlockReportFile, kFieldTestFile,     kComparisonValuesFile, kMultiSortFile,
    kKeyFile,         kSortPassStateFile, kSortPassStateNewFile, "ZXYXMX*.$$$",
    "ZXYXT???.$$$",
};

// Run file k of the sort passes on the work drive ("C:" or empty):
// "ZXYXMX<k>.$$$", k without blanks or leading zeros.
inline std::string runFileName(std::string_view workDrive, int32_t run) {
  return std::string(workDrive) + "ZXYXMX" + std::to_string(run) + ".$$$";
}

}  // namespace korvinex
