// How every program asks for file names: the DOS escape "//", the name
// characters test, the has-data test, the overwrite question and the create
// test of an output name.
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

// True when the file opens and at least one item can be read from it.
bool fileHasData(std::string_view name);

// KORVINE4 writes the overwrite question with 21 dashes instead of 14.
enum class OverwriteDashes { Standard, DataEntry };

// Bell, " THERE IS ALREADY A FILE NAMED " + name at row 22, then the Y/N
// question; returns 'Y' or 'N'. ESC throws BackToMenu.
char askOverwrite(std::string_view name, OverwriteDashes dashes = OverwriteDashes::Standard);

// Creates the file and removes it at once. Throws RuntimeError{"ME"} (or
// another code) when it cannot be created; createTestFlag is set meanwhile.
void testCreate(std::string_view name, bool& createTestFlag);

// The DOS escape: the message, COMSPEC with an empty command line, the
// failure message and pause when it does not start.
void dosEscape();

// What an empty answer means at a file-name question.
enum class EmptyAnswer { BackToMenu, None };

// The question for an existing file: prompt on the bar, "//" escape, empty
// answer (BackToMenu throws, None returns ""), name test, has-data test with
// "FILE NOT FOUND or NO RECORDS IN FILE". Returns the name as typed.
std::string askExistingFileName(std::string_view prompt, EmptyAnswer empty);

// The question for a file to be created: name test, the job's own name
// checks (checkNames returns false after showing its refusal), overwrite
// question, create test. A file-name error of the create test shows the
// error screen with namesUsed and asks again.
std::string askOutputFileName(std::string_view prompt, EmptyAnswer empty,
                              const std::function<bool(const std::string&)>& checkNames,
                              const NamesUsed& namesUsed,
                              OverwriteDashes dashes = OverwriteDashes::Standard);

}  // namespace korvinex
