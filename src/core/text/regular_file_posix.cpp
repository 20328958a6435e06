/*
 * Implements RegularFile on POSIX descriptors: Open checks the target with fstat and keeps the
 * descriptor and size, and both reads use pread at explicit offsets, so neither moves the
 * descriptor's file position. A failure leaves an errno value in error_ for the caller.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/text/regular_file.h"

namespace tabulon {

RegularFile::~RegularFile() {
  if (is_open()) ::close(static_cast<int>(handle_));
}

bool RegularFile::Open(const std::filesystem::path& path) {
  // O_NONBLOCK keeps open() itself from waiting on a FIFO without a writer;
  // fstat then refuses everything that is not a regular file.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    error_ = errno;
    return false;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    error_ = errno;
    ::close(fd);
    return false;
  }
  if (!S_ISREG(st.st_mode) || st.st_size < 0) {
    // A folder reports EISDIR; anything else that is not regular, such as a FIFO or a device,
    // reports EINVAL, as does a negative size.
    error_ = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    return false;
  }
  handle_ = fd;
  size_ = static_cast<std::uint64_t>(st.st_size);
  return true;
}

bool RegularFile::ReadFully(std::uint64_t offset, std::size_t length, char* out) const {
  const int fd = static_cast<int>(handle_);
  while (length > 0) {
    ssize_t got = ::pread(fd, out, length, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    // A zero return means the file ended before length bytes arrived; no errno exists for that
    // case, so EIO is recorded.
    if (got <= 0) {
      error_ = got < 0 ? errno : EIO;
      return false;
    }
    out += got;
    length -= static_cast<std::size_t>(got);
    offset += static_cast<std::uint64_t>(got);
  }
  return true;
}

long long RegularFile::ReadSome(std::uint64_t offset, std::size_t length, char* out) const {
  for (;;) {
    ssize_t got = ::pread(static_cast<int>(handle_), out, length, static_cast<off_t>(offset));
    if (got >= 0) return got;
    if (errno != EINTR) {
      error_ = errno;
      return -1;
    }
  }
}

}  // namespace tabulon
