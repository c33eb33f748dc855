// Outputs that may replace a user's file: written beside it under a
// temporary name and put in its place only once complete; every other end
// removes the temporary file and leaves the old one whole.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/channel.h"
#include "common/record_file.h"
#include "common/work_files.h"

namespace korvinex {

namespace record_layer {

namespace {

// The temporary files of unfinished outputs, as plain C strings that a signal
// handler may pass to unlink: an empty string is a free slot.
constexpr size_t kPathRoom = 4096;
char unfinishedOutputs[kChannelCount + 1][kPathRoom];

void rememberUnfinished(int channel, const std::string& path) {
  char* slot = unfinishedOutputs[channel];
  slot[0] = '\0';
  if (path.size() < kPathRoom) std::memcpy(slot, path.c_str(), path.size() + 1);
}

void forgetUnfinished(int channel) { unfinishedOutputs[channel][0] = '\0'; }

// The folder part of a host path ("." for a bare name).
std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A temporary name for an output beside the file it replaces. It ends in
// ".$$$" like every work file, so that one left by a killed program is seen
// for what it is.
std::string temporaryOutputName(unsigned attempt) {
  static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  unsigned value = static_cast<unsigned>(::getpid()) * 7919u + attempt * 104729u;
  std::string name(kTemporaryOutputPrefix);
  for (int i = 0; i < 3; ++i) {
    name += kDigits[value % 36];
    value /= 36;
  }
  return name + ".$$$";
}

}  // namespace

void abandon(Channel& c) {
  ::close(c.fd);
  ::unlink(c.path.c_str());
  forgetUnfinished(numberOf(c));
  detach(c);
}

void putInPlace(Channel& c) {
  struct stat old;
  if (::stat(c.finalPath.c_str(), &old) == 0) (void)::fchmod(c.fd, old.st_mode & 07777);
  if (::rename(c.path.c_str(), c.finalPath.c_str()) != 0) fail("DW");
  forgetUnfinished(numberOf(c));
  c.path = c.finalPath;
  c.finalPath.clear();
}

}  // namespace record_layer

using namespace record_layer;

void createOutputFile(int channel, std::string_view name, int32_t recordLength, int bufferUnits) {
  checkOpenArguments(channel, recordLength, bufferUnits);
  std::string path = channelPath(name);
  if (path.empty()) fail("ME");
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    // Only a data file is replaced, and only one the user may write: DOS
    // would refuse to create over a read-only file.
    if (!S_ISREG(st.st_mode) || ::access(path.c_str(), W_OK) != 0) fail("ME");
  } else if (errno != ENOENT) {
    fail("ME");
  }
  const std::string folder = folderOf(path);
  int fd = -1;
  std::string temporary;
  for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = folder + "/" + temporaryOutputName(attempt);
    fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) fail("ME");
  Channel& c = channels[channel];
  attach(c, fd, temporary, recordLength, bufferUnits);
  c.finalPath = std::move(path);
  rememberUnfinished(channel, temporary);
}

void commitOutputFile(int channel) {
  Channel& c = openChannel(channel);
  if (c.finalPath.empty()) return;
  flush(c);
  putInPlace(c);
}

void abandonOutputs() {
  for (int channel = 1; channel <= kChannelCount; ++channel) {
    Channel& c = channels[channel];
    if (c.open && !c.finalPath.empty()) abandon(c);
  }
}

void removeUnfinishedOutputsForSignal() noexcept {
  for (int channel = 1; channel <= kChannelCount; ++channel) {
    if (unfinishedOutputs[channel][0] != '\0') ::unlink(unfinishedOutputs[channel]);
  }
}

}  // namespace korvinex
