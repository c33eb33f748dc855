#include "select_sort/shared/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <utility>

#include "common/dos.h"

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
  const void* ctrlZ = data_ ? std::memchr(data_, 26, mapped_) : nullptr;
  end_ = ctrlZ ? static_cast<size_t>(static_cast<const char*>(ctrlZ) - data_) : mapped_;
  return true;
}

}  // namespace korvinex
