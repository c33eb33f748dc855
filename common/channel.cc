// The channel table and each channel's buffer: loading and writing it out,
// and the bytes written into it.
#include "common/channel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

#include "common/dos_paths.h"

namespace korvinex::record_layer {

namespace {

// A sequential file is loaded and written in pieces of at least this size,
// whatever units the program asked for: the unit counts were chosen for the
// PC's memory, and a disk call per few kilobytes would halve the speed of
// every pass over a large file. Nothing else depends on the size.
constexpr size_t kMinSequentialBuffer = 64 * 1024;
size_t sequentialBufferFloor = kMinSequentialBuffer;
// The same for a fixed-length file of more than one unit, which cannot seek
// a record and is read front to back, as the index build reads every record;
// one of one unit keeps its buffer of exactly one record.
constexpr size_t kMinFixedLengthBuffer = 256 * 1024;
size_t fixedLengthBufferFloor = kMinFixedLengthBuffer;

int64_t defaultDiskWrite(int fd, const char* data, size_t size, int64_t offset) {
  return ::pwrite(fd, data, size, offset);
}

int defaultDiskOpen(const char* path, int flags) { return ::open(path, flags); }

uint64_t openings = 0;  // opens and creates so far, over every channel

// The byte before the current position, or -1 at the start of the file.
int previousByte(Channel& c) {
  if (c.pos > 0) return static_cast<unsigned char>(c.buffer[c.pos - 1]);
  int64_t offset = position(c);
  if (offset == 0) return -1;
  unsigned char byte;
  if (::pread(c.fd, &byte, 1, offset - 1) != 1) return -1;
  return byte;
}

void checkRecordLength(int32_t recordLength) {
  if (recordLength < 0 || (recordLength > 0 && recordLength < 3) ||
      recordLength > kMaxRecordLength) {
    fail("OM");
  }
}

}  // namespace

std::string lastCode;  // made before the table, so that its last flush may still set it
ChannelTable channels;
DiskWriteFunction diskWrite = defaultDiskWrite;
DiskOpenFunction diskOpen = defaultDiskOpen;

[[noreturn]] void fail(const char* code) {
  lastCode = code;
  throw RuntimeError{code};
}

void flush(Channel& c) {
  if (c.dirtyTo <= c.dirtyFrom) return;
  const char* data = c.buffer.get() + c.dirtyFrom;
  size_t remaining = c.dirtyTo - c.dirtyFrom;
  int64_t offset = c.bufferOffset + static_cast<int64_t>(c.dirtyFrom);
  c.dirtyFrom = c.dirtyTo = 0;
  while (remaining > 0) {
    int64_t written = diskWrite(c.fd, data, remaining, offset);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) fail("DW");
    data += written;
    remaining -= static_cast<size_t>(written);
    offset += written;
  }
}

bool refill(Channel& c) {
  flush(c);
  int64_t offset = position(c);
  ssize_t got;
  do {
    got = ::pread(c.fd, c.buffer.get(), c.capacity, offset);
  } while (got < 0 && errno == EINTR);
  c.bufferOffset = offset;
  c.pos = 0;
  c.length = got > 0 ? static_cast<size_t>(got) : 0;
  c.noCtrlZUntil = 0;
  return c.length > 0;
}

[[noreturn]] void meetEnd(int channel, Channel& c, bool atCtrlZ) {
  c.atEnd = true;
  c.endUnsettled = true;
  c.afterComma = false;
  c.ctrlZAt = atCtrlZ ? position(c) : -1;
  if (c.endHandler) throw EndOfFile{channel};
  fail("EF");
}

void beginWrite(Channel& c) {
  if (c.readOnly) fail("DW");
  if (c.recordLength == 0 && c.readFrom && !c.atEnd) {
    // Where the data ends the write is an append, whether or not a read has
    // met the end yet; anywhere else it would overwrite records.
    bool physicalEnd = !available(c);
    if (!physicalEnd && c.buffer[c.pos] != kCtrlZ) fail("WR");
    c.atEnd = true;
    c.endUnsettled = true;
    c.ctrlZAt = physicalEnd ? -1 : position(c);
  }
  if (!c.endUnsettled) return;
  c.endUnsettled = false;
  if (c.ctrlZAt >= 0 && c.ctrlZAt == position(c)) {
    flush(c);
    if (::ftruncate(c.fd, c.ctrlZAt) != 0) fail("DW");
    c.length = c.pos;
  }
  c.ctrlZAt = -1;
  {
    // A fixed-length file whose last record has no line end gets one too,
    // so that the new record lies on the grid after it.
    int last = previousByte(c);
    if (last == '\r') {
      put(c, "\n", 1);
    } else if (last != -1 && last != '\n') {
      put(c, "\r\n", 2);
    }
  }
}

void putSlow(Channel& c, const char* data, size_t size) {
  while (size > 0) {
    if (c.pos == c.capacity) {
      flush(c);
      c.bufferOffset += static_cast<int64_t>(c.pos);
      c.pos = 0;
      c.length = 0;
    }
    size_t n = std::min(size, c.capacity - c.pos);
    std::memcpy(c.buffer.get() + c.pos, data, n);
    markWritten(c, n);
    data += n;
    size -= n;
  }
}

void putLine(Channel& c, std::string_view text) {
  if (c.recordLength > 0) {
    size_t data = static_cast<size_t>(c.recordLength) - 2;
    if (text.size() > data) fail("ER");
    beginWrite(c);
    put(c, text.data(), text.size());
    static constexpr char kSpaces[64] = {
        ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
        ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
        ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
        ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    for (size_t fill = data - text.size(); fill > 0;) {
      size_t n = std::min(fill, sizeof kSpaces);
      put(c, kSpaces, n);
      fill -= n;
    }
  } else {
    beginWrite(c);
    put(c, text.data(), text.size());
  }
  put(c, "\r\n", 2);
}

void makeRoom(Channel& c, size_t n) {
  if (c.capacity - c.pos >= n) return;
  flush(c);
  c.bufferOffset += static_cast<int64_t>(c.pos);
  c.pos = 0;
  c.length = 0;
}

void attach(Channel& c, int fd, std::string path, int32_t recordLength, int units) {
  c.open = true;
  c.opening = ++openings;
  c.fd = fd;
  c.path = std::move(path);
  c.recordLength = recordLength;
  c.units = units;
  if (recordLength == 0) {
    c.capacity = std::max(static_cast<size_t>(units) * kUnit, sequentialBufferFloor);
  } else if (units == 1) {
    c.capacity = static_cast<size_t>(recordLength);
  } else {
    c.capacity = std::max(static_cast<size_t>(units) * kUnit, fixedLengthBufferFloor);
  }
  if (c.allocated < c.capacity) {
    c.buffer = std::make_unique<char[]>(c.capacity);
    c.allocated = c.capacity;
  }
  c.bufferOffset = 0;
  c.length = c.pos = 0;
  c.dirtyFrom = c.dirtyTo = 0;
  c.readFrom = c.atEnd = c.endUnsettled = c.afterComma = false;
  c.readOnly = false;
  c.ctrlZAt = -1;
}

void checkOpenArguments(int channel, int32_t recordLength, int bufferUnits) {
  checkNumber(channel);
  if (channels[channel].open) fail("DF");
  if (bufferUnits < 1 || bufferUnits > 128) fail("BN");
  checkRecordLength(recordLength);
}

std::string channelPath(std::string_view name) {
  return hostPath(name.substr(0, std::min(name.size(), kMaxNameLength)));
}

void detach(Channel& c) {
  c.open = false;
  c.endHandler = false;
  c.fd = -1;
  c.dirtyFrom = c.dirtyTo = 0;
  c.finalPath.clear();
}

ChannelTable::~ChannelTable() {
  for (Channel& c : slots) {
    if (!c.open) continue;
    if (!c.finalPath.empty()) {
      // Nobody closed this output: it never became complete.
      ::close(c.fd);
      ::unlink(c.path.c_str());
      c.open = false;
      continue;
    }
    try {
      flush(c);
    } catch (const RuntimeError&) {
      // Nothing is left to report to at this point.
    }
    ::close(c.fd);
    c.open = false;
  }
}

}  // namespace korvinex::record_layer

namespace korvinex {

using namespace record_layer;

std::string lastErrorCode() { return lastCode; }

void setLastErrorCode(std::string code) { lastCode = std::move(code); }

void setSequentialBufferFloorForTesting(size_t bytes) {
  sequentialBufferFloor =
      bytes == std::numeric_limits<size_t>::max() ? kMinSequentialBuffer : bytes;
}

void setFixedLengthBufferFloorForTesting(size_t bytes) {
  fixedLengthBufferFloor =
      bytes == std::numeric_limits<size_t>::max() ? kMinFixedLengthBuffer : bytes;
}

void setDiskWriteForTesting(DiskWriteFunction write) {
  diskWrite = write != nullptr ? write : defaultDiskWrite;
}

void setDiskOpenForTesting(DiskOpenFunction open) {
  diskOpen = open != nullptr ? open : defaultDiskOpen;
}

}  // namespace korvinex
