// The printer: each job written in blocks to a file, a device, a named pipe
// or the standard input of a print command, and the waits on it.
#include "common/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "common/errors.h"
#include "common/programs.h"
#include "common/record_file.h"
#include "common/text_order.h"

namespace korvinex {

namespace {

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
    // Built apart: GCC 12 takes assigning a literal here for an overlapping copy.
    if (dir.empty()) dir = std::string(".");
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

}  // namespace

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

}  // namespace korvinex
