// DOS names to host paths: users type names the DOS way (drive letters,
// backslashes, any letter case) and the files live on a case-sensitive file
// system. Only dos_paths.cc looks names up in a folder ignoring case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace korvinex {

// Host path of an existing file or of one to open: drive X: maps to
// $KORVINEX_DRIVE_X (unmapped: the current directory), backslashes separate,
// a leading backslash starts at the drive's root; each component is matched
// case-insensitively against what exists, the rest is kept as typed.
std::string hostPath(std::string_view dosName);

// Host paths of every existing file matching the DOS name, where the last
// component may hold * and ? (matched the DOS way, case-insensitively).
std::vector<std::string> matchingFiles(std::string_view dosPattern);

// NAME, one component, matches the DOS wildcard PATTERN ignoring case ("*"
// any run, "?" one character or none at the end of a part; name and
// extension apart when the pattern has a dot). Async-signal-safe.
bool matchWildcard(std::string_view pattern, std::string_view name);

// The entry of the host folder DIRECTORY ("" the current one) whose name
// matches NAME ignoring case: NAME itself when it exists, else the first
// match in byte order, else empty. The one case-insensitive lookup: names,
// wildcards and programs are all found through it.
std::string findEntryIgnoringCase(const std::string& directory, std::string_view name);

// Two DOS names denote the same file: same device and inode when both exist,
// else equal resolved paths ignoring case.
bool sameFile(std::string_view a, std::string_view b);

}  // namespace korvinex
