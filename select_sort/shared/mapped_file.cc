/*
 * Maps a file read-only, finds where its data end, and cuts or counts bytes by their LFs. Opening
 * first lets go of any earlier mapping, then has the workers search the new one slice by slice for
 * a Ctrl-Z; the lowest offset found becomes the end of the data. The full mapped length is kept
 * apart from that end, since unmapping needs the one and readers see the other. A move empties its
 * source, so one object alone unmaps.
 */
#include "select_sort/shared/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/dos_paths.h"
#include "select_sort/shared/work_slices.h"

namespace korvinex {

MappedFile::~MappedFile() { release(); }

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      mapped_(std::exchange(other.mapped_, 0)),
      end_(std::exchange(other.end_, 0)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this != &other) {
    release();
    data_ = std::exchange(other.data_, nullptr);
    mapped_ = std::exchange(other.mapped_, 0);
    end_ = std::exchange(other.end_, 0);
  }
  return *this;
}

void MappedFile::release() {
  if (data_) munmap(const_cast<char*>(data_), mapped_);
  data_ = nullptr;
  mapped_ = end_ = 0;
}

void MappedFile::dropBefore(size_t offset) { drop(0, offset); }

// Rounds inward, from up and to down, so that a page partly outside the range stays: with
// 4096-byte pages, drop(5000, 13000) gives back 8192 to 12288. A dropped page touched again is
// read back from the file.
void MappedFile::drop(size_t from, size_t to) {
  const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t first = (from + page - 1) / page * page;
  const size_t last = std::min(to, mapped_) / page * page;
  if (last > first) madvise(const_cast<char*>(data_) + first, last - first, MADV_DONTNEED);
}

bool MappedFile::open(std::string_view dosName, bool sequential) {
  release();
  const int fd = ::open(hostPath(dosName).c_str(), O_RDONLY);
  if (fd < 0) return false;
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    ::close(fd);
    return false;
  }
  const auto size = static_cast<size_t>(st.st_size);
  // mmap refuses a length of 0, so an empty file opens with no mapping and no data.
  if (size > 0) {
    void* p = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED) {
      ::close(fd);
      return false;
    }
    if (sequential) madvise(p, size, MADV_SEQUENTIAL);
    data_ = static_cast<const char*>(p);
    mapped_ = size;
  }
  ::close(fd);
  // The data end at the first Ctrl-Z. The workers search a slice each; the
  // search maps every page, and for a reader from start to end (who gives
  // pages back as it goes) they are given back slice by slice, so that the
  // whole file is never resident at once.
  const size_t slices = (mapped_ + kSearchSlice - 1) / kSearchSlice;
  // A slice without a Ctrl-Z keeps mapped_, which cannot win the minimum below. Each worker writes
  // its own elements, so no lock is needed.
  std::vector<size_t> ctrlZ(slices, mapped_);
  runInSlices(slices, 1, [&](size_t, size_t begin, size_t end) {
    for (size_t k = begin; k < end; ++k) {
      const size_t from = k * kSearchSlice;
      const size_t to = std::min(mapped_, from + kSearchSlice);
      if (const void* found = std::memchr(data_ + from, 26, to - from)) {
        ctrlZ[k] = static_cast<size_t>(static_cast<const char*>(found) - data_);
      }
      if (sequential) drop(from, to);
    }
  });
  end_ = ctrlZ.empty() ? 0 : *std::min_element(ctrlZ.begin(), ctrlZ.end());
  return true;
}

std::vector<size_t> cutAtLineEnds(std::string_view bytes, size_t slices) {
  std::vector<size_t> cuts{0};
  for (size_t k = 1; k < slices; ++k) {
    // A long line can carry the last cut past the even share; the search then goes on from that
    // cut. For "aaaaaaaa\nbb\n" in 3 slices the cuts are 0, 9, 12.
    const size_t guess = std::max(cuts.back(), bytes.size() * k / slices);
    const size_t lf = bytes.find('\n', guess);
    // A LF that is the last byte makes no cut, as an empty piece would follow it.
    if (lf == std::string_view::npos || lf + 1 >= bytes.size()) break;
    cuts.push_back(lf + 1);
  }
  cuts.push_back(bytes.size());
  return cuts;
}

size_t countLineEnds(std::string_view bytes) {
  size_t count = 0;
  const char* at = bytes.data();
  const char* const end = at + bytes.size();
  while (at < end) {
    const void* lf = std::memchr(at, '\n', static_cast<size_t>(end - at));
    if (lf == nullptr) break;
    ++count;
    at = static_cast<const char*>(lf) + 1;
  }
  return count;
}

}  // namespace korvinex
