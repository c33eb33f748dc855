// The few ways control leaves a statement in KORVINEX: a run-time error code,
// the end of a channel that has an end handler, and leaving a job or a program.
// Each is an exception; each is caught only where the system says control goes.
#pragma once

#include <string>
#include <utility>

namespace korvinex {

// A failing operation: carries the two-letter code ("OE", "ME", "EF", ...).
struct RuntimeError {
  std::string code;
  // What failed, when it is none of the job's files (the printer
  // destination, a work drive's folder): the error screen lists it in place
  // of the job's names. Empty for the job's own files.
  std::string name = {};
  // What the failed thing said about it (a print command's last line on its
  // standard error, or that the command is missing): shown under the name.
  std::string detail = {};
};

// The error of a read that met a text over 32,760 characters ("OM"): for
// the readers of files a user may edit (a prompt file, the history, a stored
// format, "globals"), which take such a file as unusable instead.
inline bool isOverlongText(const RuntimeError& error) { return error.code == "OM"; }

// A read met the end of a channel that has an end handler, or an open of such
// a channel failed. The handler is the catch around the reads.
struct EndOfFile {
  int channel;
};

// ESC or an empty answer: abandon the job and show the main menu (in a module:
// close all files and chain KORVINEX.EXE).
struct BackToMenu {};

// End the program with this exit status (0 normal, 1 error screen, 3 key
// script ended, 130 Ctrl-C).
struct ProgramEnd {
  int status = 0;
};

// chainTo accepted the program name; main closes what is open and execs.
struct ChainRequest {
  std::string program;  // the DOS name as given, e.g. "KORVINE1.EXE"
};

}  // namespace korvinex
