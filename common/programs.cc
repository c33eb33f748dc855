// Chaining, the DOS escape's child program and the environment. Only this
// file and printer.cc (for a print command) call exec and fork.
#include "common/programs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <utility>

#include "common/dos_paths.h"
#include "common/errors.h"
#include "common/record_file.h"
#include "common/text_order.h"

extern char** environ;

namespace korvinex {

namespace {

[[noreturn]] void raise(const char* code) {
  setLastErrorCode(code);
  throw RuntimeError{code};
}

// --- Program names -------------------------------------------------------------

// A character DOS accepts in a file name.
bool dosNameCharacter(unsigned char c) {
  if (c < 33 || c == 127) return false;
  return std::strchr("\"*+,./:;<=>?[\\]|", c) == nullptr;
}

// One name.ext part of a path: 1 to 8 characters, optionally a dot and up to
// three more; "." and ".." as directory steps.
bool validNamePart(std::string_view part, bool last) {
  if (!last && (part == "." || part == "..")) return true;
  size_t dot = part.find('.');
  std::string_view base = part.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view{} : part.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  for (unsigned char c : base)
    if (!dosNameCharacter(c)) return false;
  for (unsigned char c : ext)
    if (!dosNameCharacter(c)) return false;
  return true;
}

// A valid DOS file name: an optional drive, optional backslash path, a name.
bool validDosFileName(std::string_view name) {
  std::string_view rest = name;
  if (rest.size() >= 2 && rest[1] == ':') {
    if (!std::isalpha(static_cast<unsigned char>(rest[0]))) return false;
    rest.remove_prefix(2);
  }
  if (!rest.empty() && rest[0] == '\\') rest.remove_prefix(1);
  if (rest.empty()) return false;
  for (;;) {
    size_t slash = rest.find('\\');
    bool last = slash == std::string_view::npos;
    if (!validNamePart(rest.substr(0, slash), last)) return false;
    if (last) return true;
    rest.remove_prefix(slash + 1);
  }
}

// The file part of a DOS name, upper-cased: "B:\BIN\korvine1.exe" -> "KORVINE1.EXE".
// The drive and path are not used: programs live in the program directory.
std::string programFilePart(std::string_view program) {
  size_t cut = program.find_last_of("\\:");
  return toUpper(cut == std::string_view::npos ? program : program.substr(cut + 1));
}

std::map<std::string, std::function<void()>>& overlays() {
  static std::map<std::string, std::function<void()>> table;
  return table;
}

// --- Child processes --------------------------------------------------------------

// The DOS error code of a failed program start.
int dosStartError(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return 2;  // file not found
    case EACCES:
    case EPERM:
      return 5;  // access denied
    case ENOMEM:
    case E2BIG:
      return 8;  // insufficient memory
    case ENOEXEC:
      return 11;  // invalid format
    default:
      return 31;  // general failure
  }
}

// Ignores SIGINT and SIGQUIT while a child owns the terminal, as a shell does,
// so that Ctrl-C in the child does not end this program; restores them after.
class ChildSignals {
 public:
  ChildSignals() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &savedInt_);
    sigaction(SIGQUIT, &ignore, &savedQuit_);
  }
  ~ChildSignals() {
    sigaction(SIGINT, &savedInt_, nullptr);
    sigaction(SIGQUIT, &savedQuit_, nullptr);
  }
  ChildSignals(const ChildSignals&) = delete;
  ChildSignals& operator=(const ChildSignals&) = delete;

 private:
  struct sigaction savedInt_ {};
  struct sigaction savedQuit_ {};
};

}  // namespace

bool isExecutableFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> commandWords(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

void resetChildSignals() {
  struct sigaction dflt {};
  dflt.sa_handler = SIG_DFL;
  sigemptyset(&dflt.sa_mask);
  for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP, SIGTSTP, SIGWINCH})
    sigaction(sig, &dflt, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

pid_t waitFor(pid_t pid, int* status) {
  pid_t r;
  do {
    r = waitpid(pid, status, 0);
  } while (r < 0 && errno == EINTR);
  return r;
}

// --- Programs -----------------------------------------------------------------------

void chainTo(std::string_view program) {
  if (program.empty() || program.size() > 14 || !validDosFileName(program)) raise("IF");
  std::string file = programFilePart(program);
  size_t dot = file.find('.');
  std::string extension = dot == std::string::npos ? std::string() : file.substr(dot + 1);
  if (extension.empty()) {
    // DOS takes a program name without extension as an overlay.
    file = file.substr(0, dot) + ".OVR";
    extension = "OVR";
  }
  if (extension == "OVR") {
    auto found = overlays().find(file);
    if (found == overlays().end()) raise("CM");
    // The overlay runs over this program's memory and leaves by chaining; one
    // that returns has ended the program.
    std::function<void()> entry = found->second;
    entry();
    throw ProgramEnd{0};
  }
  if (extension != "EXE") raise("CT");
  if (findProgram(file).empty()) raise("CM");
  throw ChainRequest{std::string(program)};
}

void registerOverlay(std::string_view name, std::function<void()> entry) {
  overlays()[toUpper(name)] = std::move(entry);
}

std::string programDirectory() {
  const char* home = std::getenv("KORVINEX_HOME");
  if (home != nullptr && *home != '\0') return home;
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return ".";
  std::string self(buffer, static_cast<size_t>(n));
  size_t slash = self.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : self.substr(0, slash);
}

std::string findProgram(std::string_view program) {
  std::string file = programFilePart(program);
  std::string stem = file.substr(0, file.find('.'));
  if (stem.empty()) return {};
  // Installed under lower-case names (korvine1), matched ignoring case as any
  // file name is.
  std::string directory = programDirectory();
  std::string entry = findEntryIgnoringCase(directory, stem);
  if (entry.empty()) return {};
  std::string path = directory + "/" + entry;
  return isExecutableFile(path) ? path : std::string();
}

void execProgram(const std::string& hostProgramPath) {
  char* argv[] = {const_cast<char*>(hostProgramPath.c_str()), nullptr};
  execv(hostProgramPath.c_str(), argv);
  int error = errno;
  if (error == ENOENT || error == ENOTDIR)
    setLastErrorCode("CM");
  else if (error == ENOMEM || error == E2BIG)
    setLastErrorCode("CX");
  else
    setLastErrorCode("CY");
}

int runProgram(std::string_view programPath, std::string_view commandLine) {
  if (programPath.empty()) return 2;
  std::string path(programPath);
  std::vector<std::string> words = commandWords(commandLine);
  std::vector<char*> argv;
  argv.push_back(path.data());
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  // The child reports a failed exec through a pipe that a successful exec closes.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return 8;
  ChildSignals ignoreWhileChildRuns;
  pid_t pid = fork();
  if (pid < 0) {
    close(report[0]);
    close(report[1]);
    return 8;
  }
  if (pid == 0) {
    resetChildSignals();
    execv(path.c_str(), argv.data());
    int error = errno;
    (void)!write(report[1], &error, sizeof error);
    _exit(127);
  }
  close(report[1]);
  int error = 0;
  ssize_t n;
  do {
    n = read(report[0], &error, sizeof error);
  } while (n < 0 && errno == EINTR);
  close(report[0]);
  int status = 0;
  waitFor(pid, &status);
  // As on DOS, a child that started counts as success whatever it returned.
  return n == static_cast<ssize_t>(sizeof error) ? dosStartError(error) : 0;
}

std::string commandProcessor() {
  for (const char* variable : {"COMSPEC", "SHELL"}) {
    std::string program = getEnvironment(variable);
    if (!program.empty()) return program;
  }
  return "/bin/sh";
}

std::string getEnvironment(std::string_view name) {
  if (name.empty() || environ == nullptr) return {};
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string_view text(*entry);
    if (text.size() > name.size() && text.compare(0, name.size(), name) == 0 &&
        text[name.size()] == '=')
      return std::string(text.substr(name.size() + 1));
  }
  return {};
}

}  // namespace korvinex
