/*
 * Runs the qvlayout command line in process, with string streams in place of standard output and
 * error, and checks the status, the messages and the files left behind. Each test that touches
 * files works in its own scratch directory. The printer is replaced through KORVINEX_PRINTER by a
 * plain file or a small shell command, and the variable is unset again so that it does not reach
 * later runs.
 */
#include "qvlayout/command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/testing/test_support.h"

namespace korvinex::qvlayout {
namespace {

using testing::readHostFile;
using testing::ScratchDirectory;
using testing::writeHostFile;

struct Outcome {
  int status = 0;
  std::string out, err;
};

// Fresh streams for each run keep the messages of one case out of the next.
Outcome run(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  Outcome r;
  r.status = runCommandLine(args, out, err);
  r.out = out.str();
  r.err = err.str();
  return r;
}

// Four labels of two lines and a line between, as a labels run writes them.
constexpr const char* kFourLabels =
    "ADAMS\r\nBOSTON\r\n\r\nBAKER\r\nDENVER\r\n\r\nCLARK\r\nAUSTIN\r\n\r\nDAVIS\r\nOMAHA\r\n\r\n";

TEST(QvlayoutCommandLine, WritesTheSheetToOutOrToThePrinterInOneJob) {
  ScratchDirectory dir;
  writeHostFile("LABELS.TXT", kFourLabels);
  // Found in any letter case, as every program finds a name.
  Outcome r = run({"-a", "3", "-w8", "-l", "3", "labels.txt", "SHEET.TXT"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Four labels at 3 across make two rows of three lines. With a width of 8, "ADAMS" gets three
  // blanks before "BAKER", while the last label on a line gets none, so "DAVIS" stands alone
  // without trailing blanks.
  const std::string sheet =
      "ADAMS   BAKER   CLARK\r\nBOSTON  DENVER  AUSTIN\r\n\r\nDAVIS\r\nOMAHA\r\n\r\n";
  EXPECT_EQ(readHostFile("SHEET.TXT"), sheet);

  writeHostFile("print-job",
                "#!/bin/sh\nn=$(ls job-* 2>/dev/null | wc -l)\ncat > job-$((n + 1)).prn\n");
  // The command is run as ./print-job, so it needs execute permission.
  chmod("print-job", 0755);
  setenv("KORVINEX_PRINTER", "|./print-job -d LABELS", 1);
  r = run({"-a", "3", "-w", "8", "-l", "3", "LABELS.TXT"});
  unsetenv("KORVINEX_PRINTER");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readHostFile("job-1.prn"), sheet);
  EXPECT_FALSE(std::filesystem::exists("job-2.prn"));
}

TEST(QvlayoutCommandLine, RefusesWithAMessageAndWritesNothing) {
  ScratchDirectory dir;
  writeHostFile("LABELS.TXT", kFourLabels);
  // An earlier sheet under the output name shows whether a refused run touches it.
  writeHostFile("SHEET.TXT", "the old sheet");
  // A folder given as the labels file exists but is no regular file.
  std::filesystem::create_directory("afolder");
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"-a", "5", "-w", "8", "-l", "3", "LABELS.TXT", "SHEET.TXT"}, "ACROSS is 2, 3 or 4"},
      {{"-a", "3", "-w", "0", "-l", "3", "LABELS.TXT", "SHEET.TXT"}, "WIDTH is 1 to 250"},
      {{"-a", "3", "-w", "8", "-l", "3x", "LABELS.TXT", "SHEET.TXT"}, "LINES is 1 to 200"},
      {{"-a", "3", "-w", "8", "LABELS.TXT", "SHEET.TXT"}, "-a, -w and -l are all needed"},
      {{"-a", "3", "-w", "8", "-l"}, "-l needs a value"},
      {{"-a", "3", "-w", "8", "-l", "3", "-x", "LABELS.TXT"}, "unknown option -x"},
      {{"-a", "3", "-w", "8", "-l", "3", "A", "B", "C"}, "not 3 names"},
      {{"-a", "3", "-w", "8", "-l", "3", "NONE.TXT", "SHEET.TXT"}, "NONE.TXT: cannot be read"},
      {{"-a", "3", "-w", "8", "-l", "3", "afolder", "SHEET.TXT"}, "afolder: cannot be read"},
      {{"-a", "3", "-w", "8", "-l", "5", "LABELS.TXT", "SHEET.TXT"},
       "LABELS.TXT holds 12 lines: no whole number of labels of 5 lines"},
      {{"-a", "3", "-w", "8", "-l", "3", "LABELS.TXT", "nofolder/SHEET.TXT"},
       "nofolder/SHEET.TXT: cannot be created"},
  };
  for (const Case& c : cases) {
    const Outcome r = run(c.args);
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_NE(r.err.find("qvlayout: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  // The missing file, the folder and the 5-line case matter most here: the output is created
  // before the labels are read, so these runs must drop a sheet already begun.
  EXPECT_EQ(readHostFile("SHEET.TXT"), "the old sheet");
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    names.insert(entry.path().filename().string());
  // Listing the whole directory also catches a temporary file left under some other name.
  EXPECT_EQ(names, (std::set<std::string>{"LABELS.TXT", "SHEET.TXT", "afolder"}));

  // The printer: a short labels file is refused before anything is printed,
  // and a print command's failure is said with its own words.
  setenv("KORVINEX_PRINTER", "printed.prn", 1);
  // Twelve lines are no multiple of 5, and the counting pass finds this before the printer is
  // opened.
  Outcome r = run({"-a", "3", "-w", "8", "-l", "5", "LABELS.TXT"});
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(std::filesystem::exists("printed.prn"));
  // The command reads all its input before it fails, so the failure shows in its exit status and
  // not in a broken write.
  setenv("KORVINEX_PRINTER",
         "|cat >/dev/null; echo 'lp: Destination \"PDF\" is not accepting jobs.' >&2; exit 1", 1);
  r = run({"-a", "3", "-w", "8", "-l", "3", "LABELS.TXT"});
  unsetenv("KORVINEX_PRINTER");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("failed: lp: Destination \"PDF\" is not accepting jobs."), std::string::npos)
      << r.err;
}

TEST(QvlayoutCommandLine, HelpSaysHowToRunIt) {
  const Outcome r = run({"--help"});
  EXPECT_EQ(r.status, 0);
  // The first part comes from the usage text and the others from the long help, so both must be
  // printed.
  for (const char* part : {"-a ACROSS -w WIDTH -l LINES LABELS.TXT [OUT]", "2, 3 or 4",
                           "KORVINEX_PRINTER", "Exit status"})
    EXPECT_NE(r.out.find(part), std::string::npos) << part;
}

}  // namespace
}  // namespace korvinex::qvlayout
