// Chaining to the next program, the DOS escape's child program and the
// environment. Only programs.cc and printer.cc call exec and fork.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace korvinex {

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

// --- Starting a process (the child program here, the print command in printer.cc)

// True when PATH names a regular file (links followed); whether it may be run
// is left to exec or access.
bool isExecutableFile(const std::string& path);

// The words of a command line, split at blanks: handed to the child as its
// arguments, never interpreted by a shell.
std::vector<std::string> commandWords(std::string_view line);

// In a freshly forked child: the default signal handling a new program expects
// (SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP, SIGTSTP and SIGWINCH default, no
// signal blocked).
void resetChildSignals();

// Waits for the child PID to end (waitpid, again when a signal interrupts it)
// and stores its status; the waitpid result.
pid_t waitFor(pid_t pid, int* status);

}  // namespace korvinex
