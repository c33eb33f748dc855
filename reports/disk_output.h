// A report written into a disk file instead of going to the screen or the
// printer: the name asked when the report starts, the file created beside
// an empty one of that name, and closed (put in place) when the report ends.
// Only the report lines go into the file; questions and messages stay on
// the screen.
#pragma once

#include <string>
#include <string_view>

namespace korvinex::korvine6 {

inline constexpr int kDiskReportChannel = 3;

// Asks for the file; empty for none. A name with a forbidden character or
// of a file that holds anything is refused with a pause and asked again (an
// existing empty file is accepted and replaced).
std::string askDiskOutputName();

// "Writing report to " the name (or the block format's own message), then
// creates the file on kDiskReportChannel: true, or false after "Problem in
// creating " the name and a pause. The file replaces its name only when
// closeFile ends the report.
bool openDiskReport(const std::string& name, bool blockFormat);

}  // namespace korvinex::korvine6
