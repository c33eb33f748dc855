// Chaining, child programs, the environment, the printer destination and the
// free-memory figure. The name-to-path rules live in dos_paths.cc.
#include "common/dos.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>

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

bool isExecutableFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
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

// The words of a command line, split at blanks: handed to the child as its
// arguments, never interpreted by a shell.
std::vector<std::string> commandWords(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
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

// In a freshly forked child: the default signal handling a new program expects.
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

// --- Printer -------------------------------------------------------------------

// The open print job: a file appended to, or the pipe into a print command
// with the file that takes its standard error. Bytes are gathered and
// written in blocks, not one system call per line.
struct PrinterJob {
  int fd = -1;
  pid_t child = -1;
  int errorOutput = -1;
  // A named pipe opened by the readiness check, kept for the next job.
  int readyPipe = -1;
  std::string pending;
  char lastByte = 0;
  std::function<bool()> waitStop;
};

PrinterJob& printerJob() {
  static PrinterJob job;
  return job;
}

constexpr size_t kPrinterBlock = 8192;
constexpr int kPrinterWaitMs = 10;
// How long an ended command may take to go before it is killed outright.
constexpr int kCommandEndMs = 1000;
// Room for the command's words on the error screen, after the name indent.
constexpr size_t kDetailWidth = 70;

// A destination that cannot be opened or refuses the bytes: "DW", naming the
// destination, which the error screen lists instead of the job's files,
// with what the print command said under it.
[[noreturn]] void printerFailed(std::string detail = {}) {
  setLastErrorCode("DW");
  throw RuntimeError{"DW", printerDestination(), std::move(detail)};
}

bool isCommandDestination(const std::string& destination) {
  return !destination.empty() && destination[0] == '|';
}

// True when a command of that name can be run: a path to an executable, or an
// executable found on PATH.
bool commandFound(const std::string& command) {
  if (command.empty()) return false;
  if (command.find('/') != std::string::npos) return access(command.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  for (;;) {
    size_t colon = dirs.find(':', start);
    std::string dir = dirs.substr(start, colon - start);
    if (dir.empty()) dir = ".";
    std::string candidate = dir + "/" + command;
    if (isExecutableFile(candidate) && access(candidate.c_str(), X_OK) == 0) return true;
    if (colon == std::string::npos) return false;
    start = colon + 1;
  }
}

std::string firstWord(std::string_view text) {
  std::vector<std::string> words = commandWords(text);
  return words.empty() ? std::string() : words.front();
}

bool isNamedPipe(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// Opens a file, device or named pipe for appending without waiting: a named
// pipe without a reader fails (ENXIO) instead of blocking the program. The
// bytes are then written without O_NONBLOCK, except to a pipe, whose writes
// wait in writeAll where a stop can end them.
int openDestinationFile(const std::string& path) {
  int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) == 0 && !S_ISFIFO(st.st_mode))
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

// An unnamed file for the command's standard error, read back when it fails.
int openErrorOutput() {
  const char* tmp = std::getenv("TMPDIR");
  std::string dir = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
  int fd = open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  std::string name = dir + "/korvinex-print-XXXXXX";
  fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) unlink(name.c_str());
  return fd;
}

// The last line that is not empty of what the command wrote on its standard
// error, control characters blanked and cut to the screen's room.
std::string lastErrorLine(int fd) {
  if (fd < 0) return {};
  off_t size = lseek(fd, 0, SEEK_END);
  if (size <= 0) return {};
  constexpr off_t kTail = 4096;
  off_t from = std::max<off_t>(0, size - kTail);
  std::string tail(static_cast<size_t>(size - from), '\0');
  ssize_t n = pread(fd, tail.data(), tail.size(), from);
  if (n <= 0) return {};
  tail.resize(static_cast<size_t>(n));
  while (!tail.empty() && std::isspace(static_cast<unsigned char>(tail.back()))) tail.pop_back();
  std::string line = tail.substr(tail.find_last_of('\n') + 1);
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  if (line.size() > kDetailWidth) line.resize(kDetailWidth);
  return line;
}

void closeIfOpen(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Opens the destination for a new job. The print command runs under /bin/sh
// because running the user's configured command line is the feature; in a
// process group of its own, so that a wait the user stops can end all of it.
// Its standard output is discarded and its standard error kept aside, so
// that neither scribbles over the screen.
void openPrinterJob(PrinterJob& job) {
  std::string destination = printerDestination();
  if (!isCommandDestination(destination)) {
    if (job.readyPipe >= 0) {
      std::swap(job.fd, job.readyPipe);
    } else {
      job.fd = openDestinationFile(destination);
    }
    if (job.fd < 0) printerFailed();
    return;
  }
  std::string command = destination.substr(1);
  std::string program = firstWord(command);
  if (!commandFound(program)) printerFailed("Print command not found: " + program);
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) printerFailed();
  int errorOutput = openErrorOutput();
  // Signals wait until the child has the default handling: a stop sent at
  // once must not run this program's handlers in the child.
  sigset_t all, saved;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &saved);
  pid_t pid = fork();
  if (pid != 0) sigprocmask(SIG_SETMASK, &saved, nullptr);
  if (pid < 0) {
    close(fds[0]);
    close(fds[1]);
    closeIfOpen(errorOutput);
    printerFailed();
  }
  if (pid == 0) {
    setpgid(0, 0);
    resetChildSignals();
    dup2(fds[0], STDIN_FILENO);
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDOUT_FILENO);
    dup2(errorOutput >= 0 ? errorOutput : null, STDERR_FILENO);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  setpgid(pid, pid);  // also here: the group must exist before any kill
  close(fds[0]);
  fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
  job.fd = fds[1];
  job.child = pid;
  job.errorOutput = errorOutput;
}

// The user stopped a wait on the printer.
bool waitStopped(const PrinterJob& job) { return job.waitStop && job.waitStop(); }

// Writes every byte, waiting while a pipe is full; false when the
// destination refuses them or the wait is stopped.
bool writeAll(PrinterJob& job, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(job.fd, bytes.data(), bytes.size());
    if (n >= 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (errno == EINTR) {
      if (waitStopped(job)) return false;
      continue;
    }
    if (errno != EAGAIN) return false;
    struct pollfd writable {
      job.fd, POLLOUT, 0
    };
    poll(&writable, 1, job.waitStop ? kPrinterWaitMs : -1);
    if (waitStopped(job)) return false;
  }
  return true;
}

// Writes what is gathered; a destination that refuses the bytes (a full disk,
// a print command that has gone) is "DW", never a silent loss.
bool flushPrinterJob(PrinterJob& job) {
  if (job.pending.empty()) return true;
  struct sigaction ignore {};
  struct sigaction saved {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &saved);
  bool ok = writeAll(job, job.pending);
  sigaction(SIGPIPE, &saved, nullptr);
  job.pending.clear();
  return ok;
}

// Waits for the command to end; a stopped wait ends the command's process
// group (killed outright when it does not go, and whatever of the group is
// left once its first process has gone, before that one is reaped and its
// group could be taken by another). Its exit status, or -1 when it did not
// end by itself.
int waitForCommand(PrinterJob& job) {
  bool stopped = false;
  int waitedMs = 0;
  for (;;) {
    siginfo_t ended{};
    const int polling = job.waitStop || stopped ? WNOHANG : 0;
    int r = waitid(P_PID, static_cast<id_t>(job.child), &ended, WEXITED | WNOWAIT | polling);
    if (r == 0 && ended.si_pid == job.child) break;
    if (r < 0 && errno != EINTR) return -1;
    if (!stopped && waitStopped(job)) {
      stopped = true;
      kill(-job.child, SIGTERM);
    } else if (stopped && waitedMs >= kCommandEndMs) {
      kill(-job.child, SIGKILL);
    }
    if (r == 0) {
      poll(nullptr, 0, kPrinterWaitMs);
      if (stopped) waitedMs += kPrinterWaitMs;
    }
  }
  if (stopped) kill(-job.child, SIGKILL);
  int status = 0;
  waitFor(job.child, &status);
  if (stopped) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The job is over, however it went: nothing of it stays open.
void forgetPrinterJob(PrinterJob& job) {
  closeIfOpen(job.fd);
  closeIfOpen(job.errorOutput);
  job.child = -1;
  job.pending.clear();
  job.lastByte = 0;
}

// --- Memory -----------------------------------------------------------------------

// A "Name:   123 kB" figure of a /proc file, in bytes; -1 when absent.
int64_t procFigure(const char* file, std::string_view name) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.compare(0, name.size(), name) != 0 || line.size() <= name.size() ||
        line[name.size()] != ':')
      continue;
    std::istringstream fields(line.substr(name.size() + 1));
    int64_t value = -1;
    std::string unit;
    fields >> value >> unit;
    if (value < 0) return -1;
    return unit == "kB" ? value * 1024 : value;
  }
  return -1;
}

// What a resource limit still allows, given the part already in use.
int64_t limitLeft(int resource, const char* usedFigure) {
  struct rlimit limit;
  if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return INT64_MAX;
  int64_t used = procFigure("/proc/self/status", usedFigure);
  if (used < 0) used = 0;
  int64_t cap = limit.rlim_cur > static_cast<rlim_t>(INT64_MAX)
                    ? INT64_MAX
                    : static_cast<int64_t>(limit.rlim_cur);
  return std::max<int64_t>(0, cap - used);
}

// A number alone in a file (cgroup figures); -1 when absent or "max".
int64_t fileNumber(const char* file) {
  std::ifstream in(file);
  int64_t value = -1;
  if (!(in >> value)) return -1;
  return value;
}

// A "name value" figure of a cgroup memory.stat file; 0 when absent.
int64_t statFigure(const char* file, std::string_view name) {
  std::ifstream in(file);
  std::string key;
  int64_t value = 0;
  while (in >> key >> value)
    if (key == name) return value;
  return 0;
}

// What the memory control group of this process still allows (version 2,
// else version 1); file pages that can be dropped do not count as used.
int64_t controlGroupLeft() {
  struct Layout {
    const char* limit;
    const char* usage;
    const char* stat;
    const char* inactiveFile;
  } layouts[] = {
      {"/sys/fs/cgroup/memory.max", "/sys/fs/cgroup/memory.current", "/sys/fs/cgroup/memory.stat",
       "inactive_file"},
      {"/sys/fs/cgroup/memory/memory.limit_in_bytes", "/sys/fs/cgroup/memory/memory.usage_in_bytes",
       "/sys/fs/cgroup/memory/memory.stat", "total_inactive_file"},
  };
  for (const Layout& layout : layouts) {
    int64_t limit = fileNumber(layout.limit);
    int64_t usage = fileNumber(layout.usage);
    if (limit < 0 || usage < 0) continue;
    usage -= std::min(usage, statFigure(layout.stat, layout.inactiveFile));
    return std::max<int64_t>(0, limit - usage);
  }
  return INT64_MAX;
}

}  // namespace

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

// --- Printer and memory ---------------------------------------------------------------

std::string printerDestination() {
  const char* destination = std::getenv("KORVINEX_PRINTER");
  if (destination == nullptr || *destination == '\0') return "PRINTER.TXT";
  return destination;
}

bool printerDestinationReady() {
  std::string destination = printerDestination();
  if (isCommandDestination(destination)) return commandFound(firstWord(destination.substr(1)));
  if (isNamedPipe(destination)) {
    PrinterJob& job = printerJob();
    if (job.fd >= 0 || job.readyPipe >= 0) return true;
    job.readyPipe = openDestinationFile(destination);
    return job.readyPipe >= 0;
  }
  // Tested without creating anything: asking whether the printer is ready must
  // not leave an empty file behind.
  struct stat st;
  if (stat(destination.c_str(), &st) == 0)
    return !S_ISDIR(st.st_mode) && access(destination.c_str(), W_OK) == 0;
  size_t slash = destination.rfind('/');
  std::string directory = slash == std::string::npos ? "." : destination.substr(0, slash + 1);
  return access(directory.c_str(), W_OK | X_OK) == 0;
}

void printerWrite(std::string_view bytes) {
  if (bytes.empty()) return;
  PrinterJob& job = printerJob();
  if (job.fd < 0) openPrinterJob(job);
  job.pending.append(bytes);
  job.lastByte = bytes.back();
  if (job.pending.size() >= kPrinterBlock) writePrinterOutput();
}

void writePrinterOutput() {
  PrinterJob& job = printerJob();
  if (job.fd < 0 || flushPrinterJob(job)) return;
  // The rest of the job cannot reach the printer either: it ends here.
  closePrinterJob();
  printerFailed();
}

void deliverPrinterOutput() {
  PrinterJob& job = printerJob();
  if (job.child > 0) {
    closePrinterJob();
  } else {
    writePrinterOutput();
  }
}

void closePrinterJob() {
  PrinterJob& job = printerJob();
  closeIfOpen(job.readyPipe);
  if (job.fd < 0) return;
  if (pagesEndWithFormFeed() && job.lastByte != '\f') job.pending += '\f';
  bool flushed = flushPrinterJob(job);
  bool closed = close(job.fd) == 0;
  job.fd = -1;
  std::string detail;
  bool commandOk = true;
  if (job.child > 0) {
    int status = waitForCommand(job);
    commandOk = status == 0;
    if (!commandOk) detail = lastErrorLine(job.errorOutput);
  }
  forgetPrinterJob(job);
  if (!flushed || !closed || !commandOk) printerFailed(std::move(detail));
}

bool printerJobOpen() { return printerJob().fd >= 0; }

bool pagesEndWithFormFeed() { return toUpper(getEnvironment("KORVINEX_PAGE_END")) == "FORMFEED"; }

void setPrinterWaitStop(std::function<bool()> stop) { printerJob().waitStop = std::move(stop); }

int64_t largestFreeBlock() {
  int64_t available = procFigure("/proc/meminfo", "MemAvailable");
  if (available < 0) available = procFigure("/proc/meminfo", "MemFree");
  if (available < 0) available = kFreeMemoryCap;
  available = std::min(available, limitLeft(RLIMIT_AS, "VmSize"));
  available = std::min(available, limitLeft(RLIMIT_DATA, "VmData"));
  available = std::min(available, controlGroupLeft());
  return std::clamp<int64_t>(available, 0, kFreeMemoryCap);
}

}  // namespace korvinex
