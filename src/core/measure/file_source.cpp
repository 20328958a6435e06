#include "core/measure/file_source.h"

#include <cerrno>
#include <algorithm>
#include <cstring>

#include <unistd.h>

#include "core/text/regular_file.h"

namespace tabulon {
namespace {

// Further reads are rounded out to whole pages, so that a reader stepping through
// a header a few bytes at a time costs one system call per page. A read that
// continues the previous one fetches a larger block: the header goes on there.
constexpr std::uint64_t kPage = 4096;
constexpr std::uint64_t kSequentialBlock = 16384;

bool ReadFully(int fd, char* out, std::size_t length, std::uint64_t offset) {
  while (length > 0) {
    ssize_t got = ::pread(fd, out, length, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out += got;
    length -= static_cast<std::size_t>(got);
    offset += static_cast<std::uint64_t>(got);
  }
  return true;
}

}  // namespace

// In-memory sources go through the same block logic as files, so tests and
// fuzzing exercise it.
FileSource::FileSource(std::string_view bytes)
    : memory_(bytes.data() ? bytes.data() : ""), size_(bytes.size()) {
  std::size_t first = size_ < kFirstBlock ? static_cast<std::size_t>(size_) : kFirstBlock;
  first_.assign(memory_, memory_ + first);
  fetched_ = first;
}

FileSource::~FileSource() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileSource::Open(const std::filesystem::path& path) {
  return Opened(OpenRegularFile(path));
}

bool FileSource::OpenAt(int folderFd, const char* name) {
  return Opened(OpenRegularFileAt(folderFd, name));
}

bool FileSource::Opened(const OpenedRegularFile& opened) {
  switch (opened.failure) {
    case OpenedRegularFile::Failure::None:
      break;
    case OpenedRegularFile::Failure::CannotOpen:
      return Fail(OpenFailure::CannotOpen, opened.error);
    case OpenedRegularFile::Failure::NotRegularFile:
      return Fail(OpenFailure::NotRegularFile, 0);
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = opened.fd;
  size_ = opened.size;
  std::size_t first = size_ < kFirstBlock ? static_cast<std::size_t>(size_) : kFirstBlock;
  first_.resize(first);
  errno = 0;
  if (!ReadFully(fd_, first_.data(), first, 0)) {
    // The file shrank under us, or a read error: treat it as unreadable.
    const int error = errno;
    first_.clear();
    size_ = 0;
    return Fail(OpenFailure::CannotRead, error);
  }
  fetched_ = first;
  openFailure_ = OpenFailure::None;
  openError_ = 0;
  return true;
}

bool FileSource::Fail(OpenFailure failure, int error) {
  openFailure_ = failure;
  openError_ = error;
  return false;
}

std::string_view FileSource::head() const {
  return {first_.data(), first_.size()};
}

bool FileSource::View(std::uint64_t offset, std::size_t length, std::string_view& out) {
  if (offset > size_ || length > size_ - offset) return false;
  if (offset + length <= first_.size()) {
    out = {first_.data() + offset, length};
    return true;
  }
  if (offset < windowOffset_ || offset + length > windowOffset_ + window_.size()) {
    if (!Fill(offset, length)) return false;
  }
  out = {window_.data() + (offset - windowOffset_), length};
  return true;
}

bool FileSource::ReadAt(std::uint64_t offset, std::size_t length, void* out) {
  std::string_view bytes;
  if (!View(offset, length, bytes)) return false;
  if (length > 0) std::memcpy(out, bytes.data(), length);
  return true;
}

bool FileSource::Fill(std::uint64_t offset, std::size_t length) {
  bool sequential = !window_.empty() && offset == windowOffset_ + window_.size();
  std::uint64_t block = sequential ? kSequentialBlock : kPage;
  std::uint64_t begin = offset / kPage * kPage;
  std::uint64_t end = (offset + length + block - 1) / block * block;
  if (end > size_) end = size_;
  std::size_t count = static_cast<std::size_t>(end - begin);
  if (fetched_ + count > kReadBudget) return false;
  window_.resize(count);
  windowOffset_ = begin;
  if (memory_) {
    std::copy(memory_ + begin, memory_ + end, window_.data());
  } else if (!ReadFully(fd_, window_.data(), count, begin)) {
    window_.clear();
    return false;
  }
  fetched_ += count;
  return true;
}

}  // namespace tabulon
