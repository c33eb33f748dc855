// The work files of the job a program runs: the hand-off, the return marker
// and whatever the job keeps in its work files. A job ended by Ctrl-C or by
// the error screen takes them all away, so that no later start finds a
// marker that skips its welcome, a hand-off of a job that never ran, or
// tens of megabytes of keys. A program killed outright removes none of them:
// what it leaves is what a restart of the sort needs.
#pragma once

#include <string_view>

namespace korvinex {

// Marks the files under NAME, a DOS name whose last part may hold * and ?,
// as the job's: its folder is found now, and every regular file there whose
// name matches (ignoring case, the DOS way) when the job ends goes, also one
// made after the claim. A claim beyond the table's room is dropped.
void claimJobFile(std::string_view name);

// Removes every regular file the claims name; links, folders and devices
// stay. Async-signal-safe: the handler of Ctrl-C calls it.
void removeJobFiles() noexcept;

// Drops every claim, leaving the files: for the tests.
void forgetJobFiles();

}  // namespace korvinex
