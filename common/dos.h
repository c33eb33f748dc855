// Where KORVINEX meets the host: DOS names to host paths (drives, backslashes,
// case-insensitive matching), chaining to the next program, the DOS escape's
// child program, the environment, the printer destination and free memory.
// Only the files behind it call exec and fork (dos.cc) and look names up in
// a folder ignoring case (dos_paths.cc, findEntryIgnoringCase).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace korvinex {

// --- Names and paths ---------------------------------------------------------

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

// --- Programs ---------------------------------------------------------------

// Checks the program name ("IF" empty, over 14 characters or not a valid DOS
// name; "CT" extension not .EXE/.OVR, none taken as .OVR; "CM" not found in
// the program directory) and throws ChainRequest. A registered overlay (.OVR)
// is called in place instead and keeps the caller's memory.
[[noreturn]] void chainTo(std::string_view program);

// Registers an overlay linked into this program, e.g. "KORVINE5.OVR".
void registerOverlay(std::string_view name, std::function<void()> entry);

// The program directory: $KORVINEX_HOME, else the running executable's folder.
std::string programDirectory();

// Host path of program file NAME.EXE in the program directory (lower-case
// file, matched case-insensitively), or empty if absent.
std::string findProgram(std::string_view program);

// Replaces this process with the chained program (execv, environment passed
// on). Returns only if the exec failed, with lastErrorCode "CM" (the file has
// gone), "CX" (no memory for it) or "CY" (it cannot be read or run).
void execProgram(const std::string& hostProgramPath);

// Runs a child program and waits for it; 0 when it started (whatever it
// returned), else the DOS error code of the failed start (2 not found, 5
// access denied, 8 no memory, 11 bad format; an empty path is 2). The command
// line is split at blanks into the child's arguments, never given to a shell.
// Ctrl-C belongs to the child meanwhile. The caller hands the terminal over.
int runProgram(std::string_view programPath, std::string_view commandLine);

// Value of the first environment entry NAME=..., case-sensitive; empty if none.
std::string getEnvironment(std::string_view name);

// The command processor of the DOS escape: COMSPEC, else the user's SHELL,
// else /bin/sh (a Linux session rarely sets COMSPEC).
std::string commandProcessor();

// --- Printer and memory -------------------------------------------------------

// The printer destination: $KORVINEX_PRINTER, a file or device (appended
// to), or "|command" (each job piped to the command, run by /bin/sh); unset:
// PRINTER.TXT in the current directory.
std::string printerDestination();
// True when the destination can be opened now without waiting: a file for
// appending, a named pipe that has a reader (opened for the check and kept
// for the job: opening it again would hand the reader an end of file), a
// command found on PATH.
bool printerDestinationReady();
// Sends bytes to the printer as they stand (callers end lines with CR LF).
// The first write of a job opens the destination; bytes are written in
// blocks. A destination that cannot be opened (a named pipe nobody reads
// included) or refuses the bytes: "DW", with the destination as the error's
// name and, for a command, its last line on standard error as the detail.
void printerWrite(std::string_view bytes);
// What has been printed reaches the printer before the program waits for the
// user at a paper pause: a file or device has every byte written; a print
// command's job ends (closePrinterJob), so that the spooler prints it now,
// and printing after the pause starts a new job. Nothing without a job.
void deliverPrinterOutput();
// Writes what is gathered without ending the job: a file or device has it at
// once, a print command reads it but prints the job when it ends.
void writePrinterOutput();
// Ends the job: a form feed when pages end with one, writes what is left,
// closes the file or the command's input and waits for the command; "DW"
// (as for printerWrite) when any of it failed, a command ending with a
// non-zero status included. Nothing happens without an open job.
void closePrinterJob();
// True from the first write of a job until closePrinterJob.
bool printerJobOpen();
// KORVINEX_PAGE_END=formfeed: a printed page and a print job end with a form
// feed (page printers whose sheets are not 66 lines); otherwise pages are
// filled with empty lines to the page length.
bool pagesEndWithFormFeed();
// Asked every few milliseconds while the program waits on the printer (a
// print command still running, a destination that takes no more bytes):
// true stops the wait, the command is ended and the job fails as "DW". The
// console installs its look for a refused Ctrl-C here; empty: none.
void setPrinterWaitStop(std::function<bool()> stop);

// The memory the system could still give: what the kernel reports available,
// bounded by this process's address-space and data limits and by its memory
// control group; capped at kFreeMemoryCap bytes.
inline constexpr int64_t kFreeMemoryCap = 2147483647;
int64_t largestFreeBlock();

}  // namespace korvinex
