// How every program asks for file names: the DOS escape "//", the name
// characters test, the has-data test, the overwrite question and the create
// test of an output name, and the two question patterns built from them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "common/error_screen.h"

namespace korvinex {

// Refuses a name holding " + , ; = / ? * [ ] or a blank, or a colon other than
// as the second character: writes "INVALID FILENAME" blinking at the cursor
// and returns false. An empty name is not refused.
bool validateFileName(std::string_view name);

// The refusal of a name the programs keep for their own work files
// (kWorkFileNames, in any folder, ignoring case) at a question for a file to
// create: "WORK FILE NAME NOT ALLOWED - " and the name. Empty for any other
// name.
std::string workFileNameRefusal(std::string_view name);

// True when the file opens and at least one item can be read from it (or
// one too long to be read, over 32,760 characters); false when it is
// absent, empty, holds only Ctrl-Z, or is no regular file (a folder, a pipe,
// a device), which is never read. Uses a free channel ("NF"
// when none is free).
bool fileHasData(std::string_view name);

// The dashes of the overwrite question: KORVINE4 writes 21 instead of 14,
// KORVINE6's report-format question 8.
enum class OverwriteDashes { Standard, DataEntry, ReportFormat };

// Bell, " THERE IS ALREADY A FILE NAMED " + name at row 22, then the Y/N
// question on the bar; returns 'Y' or 'N'. ESC throws BackToMenu.
char askOverwrite(std::string_view name, OverwriteDashes dashes = OverwriteDashes::Standard);

// Tests that an output can be made under the name (createOutputFile) without
// touching an old file of that name, which stays whole until the output that
// replaces it is complete. createTestFlag is set meanwhile; when the output
// cannot be made the RuntimeError ("ME", ...) leaves with the flag still set.
void testCreate(std::string_view name, bool& createTestFlag);

// The DOS escape: the message and the word that returns here, left on the
// screen the terminal hands to the command processor (commandProcessor(), run
// with an empty command line); the failure message and pause when it does
// not start; then the screen as it was before.
void dosEscape();

// What an empty answer means at a file-name question.
enum class EmptyAnswer { BackToMenu, None };

// One file-name question; a program supplies what differs.
struct FileNameQuestion {
  std::string prompt;  // written on the bar, ends in "===>"
  EmptyAnswer empty = EmptyAnswer::BackToMenu;
  // Draws the screen under the bar (clearing it, the DOS hint...); called
  // before every asking, so the screen is whole again after a refusal or "//".
  std::function<void()> screen;
  // The job's own name checks: the refusal text (written blinking, then a
  // 2000 ms pause), or empty when the name is accepted.
  std::function<std::string(const std::string&)> refusal;
  // "//" runs the DOS escape: at the existing-file questions, and at an
  // output question that sets it (the new data file of option 6; the other
  // output names have no escape and set it false).
  bool dosEscape = true;
  // Existing-file questions: shown when fileHasData fails.
  std::string notFound = "FILE NOT FOUND or NO RECORDS IN FILE";
  // Output questions: the overwrite question's dashes, and whether an answer
  // N pauses 2000 ms before the name is asked again.
  OverwriteDashes dashes = OverwriteDashes::Standard;
  bool pauseAfterNo = false;
  // Output questions: the names the error screen lists; the typed name is put
  // into (*namesUsed)[nameSlot] before the create test when nameSlot >= 0.
  ErrorScreenNames* namesUsed = nullptr;
  int nameSlot = -1;
};

// The question for an existing file: bar and prompt, line answer, "//"
// escape, empty answer (BackToMenu throws, None returns ""), name test, the
// job's checks, has-data test. Returns the name as typed.
std::string askExistingFileName(const FileNameQuestion& question);
std::string askExistingFileName(std::string_view prompt, EmptyAnswer empty);

// The question for a file to be created: the DOS escape when the question
// has it, name test, a work file's name refused, the job's checks, "NOT A
// DATA FILE - " for a name that denotes anything but a regular file,
// overwrite question when the file has data (N asks again), create test. A
// file-name error of the create test shows the error screen with the names
// used and asks again; other errors leave as RuntimeError.
std::string askOutputFileName(const FileNameQuestion& question);
// checkNames returns false after writing its refusal and pausing; it may
// record the accepted name in namesUsed, which the error screen then lists.
// No DOS escape.
std::string askOutputFileName(std::string_view prompt, EmptyAnswer empty,
                              const std::function<bool(const std::string&)>& checkNames,
                              const ErrorScreenNames& namesUsed,
                              OverwriteDashes dashes = OverwriteDashes::Standard);

}  // namespace korvinex
