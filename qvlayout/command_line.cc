/*
 * Turns a file of labels stacked one after another into a sheet with 2 to 4 of them side by side,
 * for a file or the printer. parseOptions checks the command line before a file is opened, and an
 * empty output name then selects the printer. Both routes feed the lines from readLabels to a
 * LabelSheet, which passes sheet lines to a callback. A file can still be abandoned after the last
 * label is read but a printed page cannot, so the printer route reads the labels twice, counting
 * first.
 */
#include "qvlayout/command_line.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "common/command_line_tool.h"
#include "common/errors.h"
#include "common/printer.h"
#include "common/record_file.h"
#include "qvlayout/label_sheet.h"

namespace korvinex::qvlayout {

namespace {

constexpr std::string_view kUsage =
    "usage: qvlayout -a ACROSS -w WIDTH -l LINES LABELS.TXT [OUT]\n"
    "       qvlayout --help\n";

// A bad command line is refused like the files: status 1.
constexpr CommandLineTool kTool = {
    .name = "qvlayout", .usage = kUsage, .badCommandLineStatus = kExitRefused};

constexpr std::string_view kHelp =
    "Lays the labels of LABELS.TXT out side by side, ACROSS to a row, for label\n"
    "sheets 2, 3 or 4 across. LABELS.TXT is what the labels choice L of the report\n"
    "menu writes to a disk file: the labels one across, one after the other.\n"
    "\n"
    "  -a ACROSS  labels side by side: 2, 3 or 4\n"
    "  -w WIDTH   characters of each column, from the start of one label to the\n"
    "             start of the next (1 to 250); a longer line is cut to WIDTH\n"
    "  -l LINES   lines of one label in LABELS.TXT (1 to 200): its items and the\n"
    "             lines skipped between labels, as the labels run wrote them\n"
    "\n"
    "The sheet goes to OUT, written under a temporary name and put in place when\n"
    "complete; without OUT to the printer in one job: KORVINEX_PRINTER, a file or\n"
    "|command (|lp -d QUEUE -o document-format=text/plain for a CUPS queue), unset\n"
    "PRINTER.TXT. A last row with fewer labels leaves its other columns empty.\n"
    "Names are taken as the KORVINEX programs take them: a drive letter maps through\n"
    "KORVINEX_DRIVE_X, and an existing file is found in any letter case.\n"
    "\n"
    "Exit status: 0 done; 1 refused, the reason on standard error and nothing\n"
    "written: a bad command line, a file that cannot be read or written, a\n"
    "LABELS.TXT whose lines are no whole number of labels, a printer that fails.\n";

// The two channels are open together while a sheet file is written, so their numbers must differ.
constexpr int kLabelsChannel = 1;
constexpr int kSheetChannel = 2;
constexpr int kBufferUnits = 128;

struct Options {
  SheetLayout layout;
  std::string labels;
  std::string out;  // empty: the printer
};

// The whole text must be a number: "3x" parses as 3 but stops at the x, so it is refused. Empty
// text and a number too large for an int are refused as well, through the error code.
int numberInRange(std::string_view option, std::string_view text, int lowest, int highest,
                  std::string_view what) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < lowest || value > highest)
    throw BadArguments{std::string(option) + " " + std::string(what) + ", not '" +
                       std::string(text) + "'"};
  return value;
}

Options parseOptions(std::span<const std::string> args) {
  Options options;
  // Left unset until the option is seen, so a missing option can be told from a given one. An
  // option given twice keeps its last value.
  std::optional<int> across, width, lines;
  std::vector<std::string> names;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" and an empty argument count as names; the empty one is refused further down.
    if (arg.size() < 2 || arg[0] != '-') {
      names.push_back(arg);
      continue;
    }
    const std::string option = arg.substr(0, 2);
    // -a 3 or -a3.
    std::string value = arg.substr(2);
    if (value.empty()) {
      if (i + 1 == args.size()) throw BadArguments{option + " needs a value"};
      value = args[++i];
    }
    if (option == "-a") {
      across = numberInRange(option, value, 2, 4, "ACROSS is 2, 3 or 4");
    } else if (option == "-w") {
      width = numberInRange(option, value, 1, 250, "WIDTH is 1 to 250");
    } else if (option == "-l") {
      lines = numberInRange(option, value, 1, 200, "LINES is 1 to 200");
    } else {
      throw BadArguments{"unknown option " + arg};
    }
  }
  if (!across || !width || !lines) throw BadArguments{"-a, -w and -l are all needed"};
  if (names.empty() || names.size() > 2)
    throw BadArguments{"one labels file and at most one output file, not " +
                       std::to_string(names.size()) + " names"};
  // An empty output name must not get through, because an empty OUT means the printer.
  for (const std::string& name : names)
    if (name.empty()) throw BadArguments{"an empty file name"};
  options.layout = {*across, *width, *lines};
  options.labels = names[0];
  if (names.size() == 2) options.out = names[1];
  return options;
}

// Serves both for a file that does not open and as the text for failures without one of their own.
constexpr std::string_view kNotRead =
    "cannot be read (missing, not a regular file, or no permission)";

constexpr FileFailureTexts kFileFailures = {
    .notCreated = "cannot be created (a missing folder, no permission, or not a regular file)",
    .notWritten = "cannot be written (is the disk full?)",
    .notOpened = kNotRead,
    .otherwise = kNotRead,
};

// The detail, when there is one, holds the reason for the failure, such as the print command's own
// words, and follows the general message.
Refusal printerRefusal(const RuntimeError& error) {
  std::string message = "the printer " + printerDestination() + " failed";
  if (!error.detail.empty()) message += ": " + error.detail;
  return Refusal{message};
}

// Reads the labels file to its end, each line to LINE.
template <typename Line>
void readLabels(const std::string& name, Line line) {
  try {
    openFile(kLabelsChannel, name, 0, kBufferUnits);
  } catch (const RuntimeError& error) {
    throw fileFailure(name, error, kFileFailures);
  }
  // The loop below has no end test of its own: the end of the file arrives as EndOfFile, which is
  // the normal way out and not a failure.
  setEndHandler(kLabelsChannel);
  try {
    for (;;) line(readLineView(kLabelsChannel));
  } catch (const EndOfFile&) {
  } catch (const RuntimeError& error) {
    closeQuietly(kLabelsChannel);
    throw fileFailure(name, error, kFileFailures);
  }
  closeQuietly(kLabelsChannel);
}

// Twelve lines with -l 3 leave no remainder and pass; with -l 5 they leave 2 and are refused. An
// empty file has 0 lines and passes.
void checkWholeLabels(const Options& options, int64_t lines) {
  if (lines % options.layout.lines == 0) return;
  throw Refusal{options.labels + " holds " + std::to_string(lines) +
                " lines: no whole number of labels of " + std::to_string(options.layout.lines) +
                " lines (-l)"};
}

// Into OUT, put in place only when complete.
void layOutToFile(const Options& options) {
  // Creation has its own try: when it fails there is no output to abandon yet.
  try {
    createOutputFile(kSheetChannel, options.out, 0, kBufferUnits);
  } catch (const RuntimeError& error) {
    throw fileFailure(options.out, error, kFileFailures);
  }
  LabelSheet sheet(options.layout, [](std::string_view line) { writeLine(kSheetChannel, line); });
  try {
    readLabels(options.labels, [&sheet](std::string_view line) { sheet.add(line); });
    // The count is known only once the labels are read to the end. Checking it here is early
    // enough, since the output is not complete before closeFile.
    checkWholeLabels(options, sheet.lines());
    sheet.finish();
    closeFile(kSheetChannel);
  } catch (const RuntimeError& error) {
    abandonOutputs();
    throw fileFailure(options.out, error, kFileFailures);
  } catch (...) {
    // Refusals about the labels file already carry their message, so they go on unchanged once the
    // output is dropped.
    abandonOutputs();
    throw;
  }
}

// To the printer, one job; the labels file is checked whole first, since
// nothing printed can be taken back.
void layOutToPrinter(const Options& options) {
  int64_t lines = 0;
  // The first pass only counts, and the sheet is built in a second pass over the same file.
  readLabels(options.labels, [&lines](std::string_view) { ++lines; });
  checkWholeLabels(options, lines);
  // Asked before the first printerWrite, so an unready printer is refused with nothing sent.
  if (!printerDestinationReady())
    throw Refusal{"the printer " + printerDestination() + " is not ready"};
  LabelSheet sheet(options.layout, [](std::string_view line) {
    printerWrite(line);
    printerWrite("\r\n");
  });
  try {
    readLabels(options.labels, [&sheet](std::string_view line) { sheet.add(line); });
    sheet.finish();
    closePrinterJob();
  } catch (const RuntimeError& error) {
    // The job is closed after a failure too. A second failure from this close is ignored, so that
    // the first one is reported.
    try {
      closePrinterJob();
    } catch (const RuntimeError&) {
    }
    throw printerRefusal(error);
  }
}

}  // namespace

int runCommandLine(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  return runCommandLineJob(kTool, err, [&] {
    // Help is given only when it is the sole argument. Among others, "--help" is split into "--"
    // and "help" and refused as an unknown option.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
      out << kUsage << '\n' << kHelp;
      return;
    }
    const Options options = parseOptions(args);
    if (options.out.empty()) {
      layOutToPrinter(options);
    } else {
      layOutToFile(options);
    }
  });
}

}  // namespace korvinex::qvlayout
