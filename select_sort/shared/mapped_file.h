// A file mapped into memory for reading, its data ending where a channel
// would meet the end: at the first Ctrl-Z, else at the end of the file. The
// fast readers of key lines, run lines and input records work on it.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace korvinex {

class MappedFile {
 public:
  MappedFile() = default;
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // Maps the file (a DOS name); false when it cannot be opened or mapped.
  // sequential: the file will be read from start to end, so that only what
  // is being read need be resident.
  bool open(std::string_view dosName, bool sequential);
  // The data up to the end the channels see.
  std::string_view data() const { return {data_, end_}; }
  // The data before offset will not be read again: the memory of its whole
  // pages is given back, so that reading a large file start to end keeps
  // little of it resident.
  void dropBefore(size_t offset);

  // The bytes one worker searches for the Ctrl-Z at a time.
  static constexpr size_t kSearchSlice = size_t{1} << 20;

 private:
  void release();
  // Gives back the memory of the whole pages in [from, to).
  void drop(size_t from, size_t to);

  const char* data_ = nullptr;
  size_t mapped_ = 0;
  size_t end_ = 0;
};

// Where bytes are cut into up to slices pieces of about equal size, each
// but the last ending just after a LF: the offsets 0, ..., bytes.size(), so
// that piece k is [cuts[k], cuts[k + 1]). Fewer pieces where lines are long.
std::vector<size_t> cutAtLineEnds(std::string_view bytes, size_t slices);

// The LFs in bytes, each found by memchr: a step a line, not a byte.
size_t countLineEnds(std::string_view bytes);

}  // namespace korvinex
