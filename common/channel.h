// The record layer's own: the channel table and each channel's buffer of
// 128-byte units, which stands for the file bytes at bufferOffset. The disk
// is touched only to load or write out that buffer. Only the record layer's
// files (record_file.cc, record_scan.cc, output_replacement.cc and
// channel.cc) include this header; everyone else goes through record_file.h.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "common/errors.h"
#include "common/record_file.h"

namespace korvinex::record_layer {

inline constexpr char kCtrlZ = 26;
inline constexpr size_t kUnit = 128;
inline constexpr size_t kMaxNameLength = 127;  // the part of a file name that is used

struct Channel {
  bool open = false;
  bool endHandler = false;  // belongs to the channel number, not to the file
  int fd = -1;
  std::string path;          // host path, for deleteFile
  int32_t recordLength = 0;  // 0: sequential
  int units = 0;
  std::unique_ptr<char[]> buffer;
  size_t allocated = 0;
  size_t capacity = 0;
  int64_t bufferOffset = 0;  // file offset of buffer[0]
  size_t length = 0;         // bytes of the buffer that stand for file bytes
  size_t pos = 0;            // the current byte within the buffer
  size_t dirtyFrom = 0;      // written bytes not yet on disk: [dirtyFrom, dirtyTo)
  size_t dirtyTo = 0;
  bool readFrom = false;      // a sequential file being read may be written only at its end
  bool atEnd = false;         // the last read met the end; the position is at the end of the data
  bool endUnsettled = false;  // no write yet since the end was met
  // Where the first write after the end cuts the file: the Ctrl-Z the end
  // was met at, or the blank lines after the last record of a data file.
  int64_t ctrlZAt = -1;
  bool afterComma = false;  // the last item read ended at a comma
  bool readOnly = false;    // the file system refused writing: every write is "DW"
  std::string line;         // a line being built for writing
  std::string finalPath;    // an unfinished output: the name it will replace
  std::string gathered;     // a line readLineView had to put together
  size_t noCtrlZUntil = 0;  // readLineView: no Ctrl-Z lies from the position up to here
  uint64_t opening = 0;     // which open or create of the channel this is
};

// The one channel table. Should a program end without closing a channel,
// its written bytes still reach the file when the table goes away.
struct ChannelTable {
  std::array<Channel, kChannelCount + 1> slots;
  Channel& operator[](int channel) { return slots[static_cast<size_t>(channel)]; }
  ~ChannelTable();
};
extern std::string lastCode;
extern ChannelTable channels;

// The disk calls, which the tests may replace (record_file.h).
extern DiskWriteFunction diskWrite;
extern DiskOpenFunction diskOpen;

// Sets the layer's last error code and throws it.
[[noreturn]] void fail(const char* code);

inline void checkNumber(int channel) {
  if (channel < 1 || channel > kChannelCount) fail("NF");
}

inline Channel& openChannel(int channel) {
  checkNumber(channel);
  Channel& c = channels[channel];
  if (!c.open) fail("FU");
  return c;
}

inline int64_t position(const Channel& c) { return c.bufferOffset + static_cast<int64_t>(c.pos); }

// Writes the buffer's unwritten bytes at the offset they belong to. They are
// dropped when the disk refuses them, so that one full disk is reported once.
void flush(Channel& c);

// Loads the buffer from the current position; false at the physical end. A
// read error counts as the end, as it always has.
bool refill(Channel& c);

inline bool available(Channel& c) { return c.pos < c.length || refill(c); }

// The read met the end of the data: the position stays before the Ctrl-Z (or
// at the physical end), and control goes to the end handler or to "EF".
[[noreturn]] void meetEnd(int channel, Channel& c, bool atCtrlZ);

// N bytes were written at the current position: they are unwritten data now.
inline void markWritten(Channel& c, size_t n) {
  if (c.dirtyTo <= c.dirtyFrom) {
    c.dirtyFrom = c.pos;
    c.dirtyTo = c.pos + n;
  } else {
    c.dirtyFrom = std::min(c.dirtyFrom, c.pos);
    c.dirtyTo = std::max(c.dirtyTo, c.pos + n);
  }
  c.pos += n;
  c.length = std::max(c.length, c.pos);
  c.noCtrlZUntil = 0;
}

void putSlow(Channel& c, const char* data, size_t size);

// Bytes into the buffer at the current position; a full buffer goes to disk
// first.
inline void put(Channel& c, const char* data, size_t size) {
  if (size <= c.capacity - c.pos) {
    std::memcpy(c.buffer.get() + c.pos, data, size);
    markWritten(c, size);
  } else {
    putSlow(c, data, size);
  }
}

inline void checkTextLength(size_t size) {
  if (size > static_cast<size_t>(kMaxTextLength)) fail("OM");
}

// Every write passes here first. On a sequential file that has been read,
// only the end may be written. The first write after the end was met drops
// what lay after a Ctrl-Z and ends a last line that had no line end.
void beginWrite(Channel& c);

// Writes one line and its end: CR LF on a sequential file; on a fixed-length
// file the line filled with spaces to L-2 first ("ER" when longer).
void putLine(Channel& c, std::string_view text);

// At least N free bytes in the buffer from the current position: a buffer
// with less goes to disk first and the next one starts here.
void makeRoom(Channel& c, size_t n);

// Prepares a channel for a freshly opened file.
void attach(Channel& c, int fd, std::string path, int32_t recordLength, int units);
// Frees the channel; the file's descriptor is closed, its buffer kept for reuse.
void detach(Channel& c);
void checkOpenArguments(int channel, int32_t recordLength, int bufferUnits);
// The host path of a DOS name, of its first 127 characters.
std::string channelPath(std::string_view name);
// The channel's number in the table.
inline int numberOf(const Channel& c) { return static_cast<int>(&c - &channels.slots[0]); }

// Outputs that replace a file (output_replacement.cc).
// An unfinished output goes: its temporary file is removed, the name it was
// to replace is left as it was.
void abandon(Channel& c);
// Puts an output's temporary file in place of its name, with the mode of the
// file it replaces. "DW" when the rename fails; the caller then abandons it.
void putInPlace(Channel& c);

}  // namespace korvinex::record_layer
