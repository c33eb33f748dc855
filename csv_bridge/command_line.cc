/*
 * Turns the arguments of korvinex-csv into an import or export job, runs it and prints a one-line
 * summary. runCommandLine handles help and the command name first, then parseOptions reads the
 * remaining arguments into Options, whose fields are copied into the job. Bad arguments are thrown
 * as BadArguments from inside the function given to runCommandLineJob, before a job is started.
 */
#include "csv_bridge/command_line.h"

#include <vector>

#include "common/command_line_tool.h"
#include "common/errors.h"
#include "csv_bridge/export_sheet.h"
#include "csv_bridge/import_sheet.h"
#include "csv_bridge/refusal.h"

namespace korvinex::csv {

namespace {

constexpr std::string_view kUsage =
    "usage: korvinex-csv import [--no-header] [--charset cp437] [--replace-quotes] SHEET.csv "
    "DATA.DAT\n"
    "       korvinex-csv export [--no-header] [--prompts FILE] [--charset cp437] [--bom] "
    "DATA.DAT SHEET.csv\n"
    "       korvinex-csv --help\n";

constexpr CommandLineTool kTool = {.name = "korvinex-csv", .usage = kUsage};

constexpr std::string_view kHelp =
    "Brings a spreadsheet's CSV file into KORVINEX and takes a KORVINEX data file out\n"
    "to a spreadsheet or a word processor's letter merge.\n"
    "\n"
    "import SHEET.csv DATA.DAT\n"
    "  Reads the sheet (a byte-order mark is dropped; CR LF, LF or a last line without\n"
    "  an end) and writes DATA.DAT, one record a row, and the prompt file DATA.PMT: the\n"
    "  names of the header row as prompts, the last field N when every value of the\n"
    "  last column is a number, else C.\n"
    "    --no-header       the first row is a record; no prompt file is written\n"
    "    --charset cp437   the sheet's UTF-8 becomes code page 437, for DOS files\n"
    "    --replace-quotes  a double quote inside a cell becomes an apostrophe\n"
    "  A sheet the data file cannot hold is refused, naming the row and column: a\n"
    "  double quote or a line break inside a cell, more than 40 columns, a row of\n"
    "  another number of cells than the header, a cell over 32760 bytes.\n"
    "\n"
    "export DATA.DAT SHEET.csv\n"
    "  Writes the sheet: UTF-8, CR LF, quotes only where a cell needs them, a header\n"
    "  row of the prompts of DATA.PMT. A record that does not split into the fields\n"
    "  of the first one stops the export, naming the record.\n"
    "    --no-header       no header row\n"
    "    --prompts FILE    the header row from this prompt file\n"
    "    --charset cp437   the data file is in code page 437\n"
    "    --bom             the sheet starts with a UTF-8 byte-order mark\n"
    "\n"
    "Names are taken as the KORVINEX programs take them: a drive letter maps through\n"
    "KORVINEX_DRIVE_X, and an existing file is found in any letter case. Every file\n"
    "is written under a temporary name and put in place when complete: a refused job\n"
    "leaves the old files as they were. Only regular files are read or replaced.\n"
    "\n"
    "Exit status: 0 done, 1 input refused (the reason on standard error), 2 a bad\n"
    "command line.\n";

// The choices of both commands in one place. The initial values are what holds when no option is
// given; an empty prompts means that no prompt file was named.
struct Options {
  bool header = true;
  bool cp437 = false;
  bool replaceQuotes = false;
  bool byteOrderMark = false;
  std::string prompts;
  std::vector<std::string> names;
};

// Expects a command already checked to be import or export, since whatever is not import is
// treated as export. Options and file names may be mixed in any order, and of several --charset
// options the last one counts. The checks on names and on conflicting options wait until all
// arguments are read.
Options parseOptions(std::string_view command, std::span<const std::string> args) {
  Options options;
  const bool importing = command == "import";
  bool optionsEnd = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" and an empty argument count as names, not options; the empty one is refused after
    // the loop. Once "--" has been seen, an argument such as "-x.csv" is a name too.
    if (optionsEnd || arg.size() < 2 || arg[0] != '-') {
      options.names.push_back(arg);
      continue;
    }
    // --name=value or --name value.
    std::string name = arg;
    std::string value;
    bool hasValue = false;
    // Splits at the first equals sign only: "--prompts=a=b.pmt" gives the name "--prompts" and the
    // value "a=b.pmt".
    if (const size_t equals = arg.find('='); equals != std::string::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
      hasValue = true;
    }
    // Takes the value after the equals sign or else the next argument. Advancing i uses that
    // argument up, so the loop does not read it again as a file name or option, even if it begins
    // with a hyphen.
    const auto takeValue = [&] {
      if (hasValue) return value;
      if (i + 1 == args.size()) throw BadArguments{name + " needs a value"};
      return args[++i];
    };
    // Makes "--bom=yes" an error instead of silently ignoring the value.
    const auto noValue = [&] {
      if (hasValue) throw BadArguments{name + " takes no value"};
    };
    if (name == "--") {
      noValue();
      optionsEnd = true;
    } else if (name == "--no-header") {
      noValue();
      options.header = false;
    } else if (name == "--charset") {
      const std::string charset = takeValue();
      if (charset == "cp437")
        options.cp437 = true;
      else if (charset == "utf-8" || charset == "utf8")
        options.cp437 = false;
      else
        throw BadArguments{"--charset is cp437 or utf-8, not " + charset};
    } else if (name == "--replace-quotes" && importing) {
      noValue();
      options.replaceQuotes = true;
    } else if (name == "--prompts" && !importing) {
      options.prompts = takeValue();
      // Reached with an empty value by "--prompts=". It must be refused here, because an empty
      // prompts later reads as the option not being given.
      if (options.prompts.empty()) throw BadArguments{"--prompts needs a file name"};
    } else if (name == "--bom" && !importing) {
      noValue();
      options.byteOrderMark = true;
    } else {
      // An option of the other command ends here too, as the branches above test importing: export
      // refuses --replace-quotes and import refuses --bom.
      throw BadArguments{"unknown option for " + std::string(command) + ": " + arg};
    }
  }
  if (options.names.size() != 2) throw BadArguments{std::string(command) + " takes two file names"};
  for (const std::string& name : options.names)
    if (name.empty()) throw BadArguments{"an empty file name"};
  // Tested after the loop so that the order of the two options does not matter.
  if (!options.header && !options.prompts.empty())
    throw BadArguments{"--prompts and --no-header exclude each other"};
  return options;
}

}  // namespace

// The summary or help goes to out, while err is handed to runCommandLineJob, whose result is
// returned as it is.
int runCommandLine(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  return runCommandLineJob(kTool, err, [&] {
    if (args.empty()) throw BadArguments{"no command"};
    const std::string& command = args[0];
    // Looks through all arguments before the command is checked, so "import --help" works without
    // file names. The search stops at "--", after which "--help" can be a file name.
    const auto asksHelp = [&] {
      for (const std::string& arg : args) {
        if (arg == "--") return false;
        if (arg == "--help" || arg == "-h") return true;
      }
      return command == "help";
    };
    if (asksHelp()) {
      out << kUsage << '\n' << kHelp;
      return;
    }
    if (command != "import" && command != "export")
      throw BadArguments{"unknown command: " + command};
    const Options options = parseOptions(command, args.subspan(1));
    // The two names come in the order source, target, so the sheet is the first name for import
    // but the second for export.
    if (command == "import") {
      ImportJob job;
      job.sheet = options.names[0];
      job.data = options.names[1];
      job.header = options.header;
      job.cp437 = options.cp437;
      job.replaceQuotes = options.replaceQuotes;
      const ImportResult result = importSheet(job);
      out << job.data << ": " << result.records << " records of " << result.fields << " fields";
      // An empty promptFile in the result means there is none to report, and the last field's type
      // is then left out as well.
      if (!result.promptFile.empty()) {
        out << "; " << result.promptFile << ": the prompts, last field "
            << (result.lastField == LastFieldType::Numeric ? "N" : "C");
      }
      out << '\n';
    } else {
      ExportJob job;
      job.data = options.names[0];
      job.sheet = options.names[1];
      job.header = options.header;
      job.prompts = options.prompts;
      job.cp437 = options.cp437;
      job.byteOrderMark = options.byteOrderMark;
      const ExportResult result = exportSheet(job);
      out << job.sheet << ": " << result.records << " rows of " << result.fields << " cells"
          << (job.header ? " and a header row" : "") << '\n';
    }
  });
}

}  // namespace korvinex::csv
