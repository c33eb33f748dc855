#include "common/file_names.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/errors.h"
#include "common/record_file.h"
#include "common/testing/scripted_console.h"
#include "common/testing/test_support.h"

namespace korvinex {
namespace {

using testing::errorCodeOf;
using testing::readHostFile;
using testing::ScratchDirectory;
using testing::ScriptedConsole;
using testing::writeHostFile;

bool exists(const char* path) { return std::filesystem::exists(path); }

// Counts the occurrences of text in the log.
int count(const std::string& log, const std::string& text) {
  int n = 0;
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
  return n;
}

TEST(ValidateFileName, TheNameTable) {
  ScratchDirectory dir;
  ScriptedConsole screen("");
  struct Case {
    const char* name;
    bool accepted;
  } cases[] = {
      {"B:DATA.TXT", true},
      {"\\SUB\\DATA.TXT", true},
      {"..\\data.txt", true},
      {"Mixed.Case.1", true},
      {"", true},
      {"B:DA:TA", false},
      {"MY FILE", false},
      {"A*.TXT", false},
      {"X,Y", false},
      {":DATA", false},
      {"A?.TXT", false},
      {"A/B", false},
      {"A+B", false},
      {"A;B", false},
      {"A=B", false},
      {"A[1]", false},
      {"\"Q\"", false},
  };
  for (const Case& c : cases) {
    screen.console().clearScreen();
    EXPECT_EQ(validateFileName(c.name), c.accepted) << c.name;
    // A refusal says so, blinking, at the cursor.
    EXPECT_EQ(screen.row(0), c.accepted ? "" : "INVALID FILENAME") << c.name;
    if (!c.accepted) {
      EXPECT_EQ(screen.console().model().at(0, 0).attribute, 0x87);
    }
  }
}

TEST(FileHasData, OneItemIsEnough) {
  ScratchDirectory dir;
  struct Case {
    const char* bytes;
    size_t size;
    bool hasData;
  } cases[] = {
      {"", 0, false},      // length 0: as good as absent
      {"\x1a", 1, false},  // only the end-of-file mark
      {"\r\n", 2, true},   // one empty line is one empty item
      {"A", 1, true},      // a last line without its line end
      {"\"N\",1\r\n", 7, true},
  };
  for (const Case& c : cases) {
    writeHostFile("DATA.TXT", std::string(c.bytes, c.size));
    EXPECT_EQ(fileHasData("DATA.TXT"), c.hasData) << c.size;
    EXPECT_EQ(fileHasData("data.txt"), c.hasData) << "names match ignoring case";
  }
  EXPECT_FALSE(fileHasData("MISSING.TXT"));
  std::filesystem::create_directory("ADIR");
  EXPECT_FALSE(fileHasData("ADIR"));
  // A device is never read: \DEV\ZERO would give an item without end.
  if (access("/dev/zero", R_OK) == 0) {
    EXPECT_FALSE(fileHasData("\\DEV\\ZERO"));
  }
  // A first item too long to be read back is data; its reader refuses it.
  writeHostFile("LONG.TXT", std::string(40000, 'x'));
  EXPECT_TRUE(fileHasData("LONG.TXT"));
  // A file the user may only read holds its data all the same.
  writeHostFile("RO.TXT", "\"A\"\r\n");
  setDiskOpenForTesting(testing::openRefusingWrites);
  EXPECT_TRUE(fileHasData("RO.TXT"));
  setDiskOpenForTesting(nullptr);
  for (int channel = 1; channel <= kChannelCount; ++channel) EXPECT_FALSE(channelOpen(channel));
}

TEST(AskOverwrite, RefusesOtherKeysAndKnowsTheDataEntryDashes) {
  ScratchDirectory dir;
  {
    ScriptedConsole screen("xqn");
    EXPECT_EQ(askOverwrite("OUT.TXT"), 'N');
    EXPECT_EQ(screen.bells(), 3);  // the question's own bell, then one per refused key
    EXPECT_EQ(screen.row(22), " THERE IS ALREADY A FILE NAMED OUT.TXT");
    EXPECT_EQ(screen.row(23).substr(0, 53),
              "Do you want to OVERWRITE it? (Y/N) --------------===>");
  }
  {
    // An extended key whose scan code is the code of Y is refused too; keys
    // that were not echoed leave the prompt whole.
    ScriptedConsole screen(std::string("\0Y\0\x1b\ry", 6));
    EXPECT_EQ(askOverwrite("OUT.TXT", OverwriteDashes::DataEntry), 'Y');
    EXPECT_EQ(screen.bells(), 4);
    EXPECT_EQ(screen.row(23).substr(0, 60),
              "Do you want to OVERWRITE it? (Y/N) ---------------------===>");
  }
  ScriptedConsole screen("\x1b");
  EXPECT_THROW(askOverwrite("OUT.TXT"), BackToMenu);
}

TEST(AskExistingFileName, EscapeRefusalsAndEmptyAnswers) {
  ScratchDirectory dir;
  writeHostFile("EMPTY.TXT", "");
  writeHostFile("IN.TXT", "\"A\"\r\n");
  setenv("COMSPEC", (dir.path() + "/COMMAND.COM").c_str(), 1);  // not there
  int screens = 0;
  FileNameQuestion question;
  question.prompt = "Name of file to process (Paths may be used)===>";
  question.screen = [&] {
    ++screens;
    console().clearScreen();
  };
  question.refusal = [](const std::string& name) {
    return name == "in.txt" ? std::string("THE TWO FILES TO PROCESS MUST BE DIFFERENT")
                            : std::string();
  };
  {
    ScriptedConsole screen("//\rBAD NAME\rEMPTY.TXT\rMISSING\rin.txt\rIN.TXT\r");
    EXPECT_EQ(askExistingFileName(question), "IN.TXT");
    std::string log = screen.log();
    EXPECT_EQ(count(log,
                    "Perform DOS functions then A>EXIT to return to KORVINEX\n"
                    "On this system the command is: exit\n"),
              1);
    EXPECT_EQ(count(log, "Function failed... COMMAND.COM probably not on disk"), 1);
    EXPECT_EQ(count(log, "INVALID FILENAME"), 1);
    EXPECT_EQ(count(log, "FILE NOT FOUND or NO RECORDS IN FILE"), 2);
    EXPECT_EQ(count(log, "THE TWO FILES TO PROCESS MUST BE DIFFERENT"), 1);
    EXPECT_EQ(screens, 6);  // the question screen again after each refusal and the escape
  }
  unsetenv("COMSPEC");
  {
    question.empty = EmptyAnswer::None;
    ScriptedConsole screen("\r");
    EXPECT_EQ(askExistingFileName(question), "");
  }
  ScriptedConsole screen("\r");
  EXPECT_THROW(askExistingFileName("FILE ===>", EmptyAnswer::BackToMenu), BackToMenu);
}

// The command processor is COMSPEC, or the user's SHELL when COMSPEC is unset.
TEST(AskExistingFileName, DosEscapeRunsTheCommandProcessor) {
  ScratchDirectory dir;
  writeHostFile("IN.TXT", "\"A\"\r\n");
  const char* shell = std::getenv("SHELL");
  const std::string userShell = shell != nullptr ? shell : "";
  for (const char* variable : {"COMSPEC", "SHELL"}) {
    unsetenv("COMSPEC");
    writeHostFile("shell", std::string("#!/bin/sh\necho \"") + variable + " $#\" > ran.txt\n");
    chmod("shell", 0755);
    setenv(variable, (dir.path() + "/shell").c_str(), 1);
    ScriptedConsole screen("//\rIN.TXT\r");
    // A question screen drawn by the caller is there again after the escape.
    screen.console().moveCursor(10, 5);
    screen.console().printNormal("For DOS functions (ex. DIR /W) enter // instead of file name");
    EXPECT_EQ(askExistingFileName("FILE ===>", EmptyAnswer::BackToMenu), "IN.TXT");
    EXPECT_EQ(screen.row(10), "     For DOS functions (ex. DIR /W) enter // instead of file name");
    EXPECT_EQ(readHostFile("ran.txt"), std::string(variable) + " 0\n");  // an empty command line
    EXPECT_EQ(count(screen.log(), "Function failed"), 0);
  }
  unsetenv("COMSPEC");
  if (shell != nullptr)
    setenv("SHELL", userShell.c_str(), 1);
  else
    unsetenv("SHELL");
}

// Nothing but the job's files is left: no temporary output of a test.
bool noWorkFilesLeft() {
  for (const auto& entry : std::filesystem::directory_iterator("."))
    if (entry.path().string().ends_with(".$$$")) return false;
  return true;
}

TEST(AskOutputFileName, YKeepsTheOldFileUntilTheOutputReplacesIt) {
  ScratchDirectory dir;
  writeHostFile("OUT.TXT", "\"OLD\"\r\n");
  writeHostFile("EMPTY.TXT", "");
  FileNameQuestion question;
  question.prompt = "FILE TO CREATE FOR OUTPUT OF RECORDS ------===>";
  {
    // N asks again; an empty file is no reason to ask.
    ScriptedConsole screen("OUT.TXT\rNEMPTY.TXT\r");
    EXPECT_EQ(askOutputFileName(question), "EMPTY.TXT");
    EXPECT_EQ(readHostFile("OUT.TXT"), "\"OLD\"\r\n");
    EXPECT_TRUE(exists("EMPTY.TXT"));  // kept until an output replaces it
  }
  // Y means "replace it with the output": a job abandoned right after leaves
  // the old file whole.
  ScriptedConsole screen("OUT.TXT\rY");
  EXPECT_EQ(askOutputFileName(question), "OUT.TXT");
  EXPECT_EQ(readHostFile("OUT.TXT"), "\"OLD\"\r\n");
  EXPECT_TRUE(noWorkFilesLeft());
}

// A device, a pipe or a folder is refused as an output and left as it is.
TEST(AskOutputFileName, AnythingButADataFileIsRefused) {
  ScratchDirectory dir;
  std::filesystem::create_directory("ADIR.TXT");
  ASSERT_EQ(mkfifo("PIPE", 0644), 0);
  ScriptedConsole screen("ADIR.TXT\rPIPE\rGOOD.TXT\r");
  EXPECT_EQ(askOutputFileName(FileNameQuestion{"OUT ===>"}), "GOOD.TXT");
  std::string log = screen.log();
  EXPECT_NE(log.find("NOT A DATA FILE - ADIR.TXT"), std::string::npos) << log;
  EXPECT_NE(log.find("NOT A DATA FILE - PIPE"), std::string::npos) << log;
  EXPECT_TRUE(std::filesystem::is_directory("ADIR.TXT"));
  EXPECT_TRUE(std::filesystem::is_fifo("PIPE"));
  EXPECT_TRUE(noWorkFilesLeft());
}

// The names of the work files, in any case, folder or drive, run files and
// temporary outputs by their patterns; names that only resemble them pass.
TEST(WorkFileNameRefusal, TheNameTable) {
  struct Case {
    const char* name;
    bool refused;
  };
  const Case cases[] = {
      {"XWRYY.$$$", true},
      {"pmtzxy$.$$$", true},
      {"Qvzxyxlo.$$$", true},
      {"ZXYXUESX.$$$", true},
      {"ZXYXTESX.$$$", true},
      {"B:ZXYXWORX.$$$", true},
      {"\\DATA\\zxyxcomx.$$$", true},
      {"ZXYXMX12.$$$", true},
      {"ZXYXTA7Q.$$$", true},
      {"ZXYXDIMX.$$$", true},
      {"MLTXSRTX.$$$", true},
      {"ZXYXLEFN.$$$", true},
      {"XWRYY.DAT", false},
      {"XWRYY", false},
      {"ZXYXUESX.$$", false},
      {"MY.$$$", false},
      {"globals", false},
      {"ZXYXTABCD.$$$", false},
  };
  for (const Case& c : cases) {
    const std::string refusal = workFileNameRefusal(c.name);
    if (c.refused) {
      EXPECT_EQ(refusal, std::string("WORK FILE NAME NOT ALLOWED - ") + c.name);
    } else {
      EXPECT_EQ(refusal, "") << c.name;
    }
  }
}

// A work file's name is refused before anything is asked about the file.
TEST(AskOutputFileName, AWorkFileNameIsRefused) {
  ScratchDirectory dir;
  writeHostFile("XWRYY.$$$", "\"OLD\"\r\n");
  ScriptedConsole screen("xwryy.$$$\rGOOD.TXT\r");
  EXPECT_EQ(askOutputFileName(FileNameQuestion{"OUT ===>"}), "GOOD.TXT");
  const std::string log = screen.log();
  EXPECT_NE(log.find("WORK FILE NAME NOT ALLOWED - xwryy.$$$"), std::string::npos) << log;
  EXPECT_EQ(log.find("THERE IS ALREADY A FILE NAMED"), std::string::npos) << log;
}

TEST(AskOutputFileName, CallerChecksComeFirstAndTheirNamesAreListed) {
  ScratchDirectory dir;
  writeHostFile("IN.TXT", "\"A\"\r\n");
  ErrorScreenNames names = {"IN.TXT", "", "", ""};
  int refusals = 0;
  auto checkNames = [&](const std::string& name) {
    if (name == "IN.TXT") {
      ++refusals;
      console().printBlink("OUTPUT FILE MUST BE DIFFERENT FROM INPUT FILE(S)");
      console().delayMs(2000);
      return false;
    }
    names[2] = name;  // listed by the error screen should the create test fail
    return true;
  };
  ScriptedConsole screen("IN.TXT\rA*B\rNODIR\\X.TXT\r\rNEW.TXT\r");
  EXPECT_EQ(askOutputFileName("OUT ===>", EmptyAnswer::BackToMenu, checkNames, names), "NEW.TXT");
  EXPECT_EQ(refusals, 1);
  EXPECT_EQ(readHostFile("IN.TXT"), "\"A\"\r\n");
  std::string log = screen.log();
  EXPECT_EQ(count(log, "THERE IS ALREADY"), 0);
  EXPECT_NE(log.find("\n         IN.TXT\n\n         NODIR\\X.TXT\n\nError ME\n"), std::string::npos)
      << log;
}

// A name that cannot be created: the error screen lists the names with
// "Error ME", and after RETURN the same question comes back.
TEST(AskOutputFileName, CreateFailureShowsTheErrorScreenAndAsksAgain) {
  ScratchDirectory dir;
  std::filesystem::create_directory("RO");
  chmod("RO", 0555);
  bool readOnlyRefuses = access("RO", W_OK) != 0;  // not so for the superuser
  ErrorScreenNames names = {"IN.TXT", "", "", ""};
  std::vector<std::string> screens;  // the screen as each asking finds it
  FileNameQuestion question;
  question.prompt = "FILE TO CREATE FOR OUTPUT OF RECORDS ------===>";
  question.namesUsed = &names;
  question.nameSlot = 2;
  std::string keys = "NODIR\\OUT.TXT\r\r";
  if (readOnlyRefuses) keys += "RO\\OUT.TXT\r\r";
  ScriptedConsole screen(keys + "GOOD.TXT\r");
  question.screen = [&] {
    std::string text;
    for (int r = 0; r < kRows; ++r) text += screen.row(r) + "\n";
    screens.push_back(text);
    console().clearScreen();
  };
  EXPECT_EQ(askOutputFileName(question), "GOOD.TXT");
  std::vector<std::string> failed = {"NODIR\\OUT.TXT"};
  if (readOnlyRefuses) failed.push_back("RO\\OUT.TXT");
  ASSERT_EQ(screens.size(), failed.size() + 1);
  for (size_t i = 0; i < failed.size(); ++i) {
    const std::string& shown = screens[i + 1];
    for (const std::string& line :
         {std::string("\nFile name error.\n"),
          std::string("\nSubdirectory or file name may not be valid or no disk space.\n"),
          std::string("\n    Paths and/or names used:\n         IN.TXT\n\n         ") + failed[i] +
              "\n\nError ME\nTouch return to continue..."})
      EXPECT_NE(shown.find(line), std::string::npos) << line << " in\n" << shown;
  }
  EXPECT_EQ(names[2], "GOOD.TXT");
  EXPECT_FALSE(exists("GOOD.TXT"));
  chmod("RO", 0755);
}

TEST(TestCreate, FlagIsSetOnlyWhileCreating) {
  ScratchDirectory dir;
  bool flag = false;
  testCreate("NEW.TXT", flag);
  EXPECT_FALSE(flag);
  EXPECT_FALSE(exists("NEW.TXT"));
  EXPECT_EQ(errorCodeOf([&] { testCreate("NODIR\\NEW.TXT", flag); }), "ME");
  EXPECT_TRUE(flag);
}

}  // namespace
}  // namespace korvinex
