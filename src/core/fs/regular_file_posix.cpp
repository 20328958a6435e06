#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/fs/regular_file.h"

namespace tabulon {

RegularFile::~RegularFile() {
  if (is_open()) ::close(static_cast<int>(handle_));
}

namespace {

bool Adopt(const OpenedRegularFile& opened, std::intptr_t& handle, bool& notRegular, int& error) {
  notRegular = opened.failure == OpenedRegularFile::Failure::NotRegularFile;
  if (opened.failure != OpenedRegularFile::Failure::None) {
    error = !notRegular ? opened.error : opened.folder ? EISDIR : EINVAL;
    return false;
  }
  handle = opened.fd;
  return true;
}

// The open of both forms. handOut: the descriptor goes to a caller that may
// read it as a stream, so it is put back in blocking mode; a RegularFile only
// reads at offsets, where O_NONBLOCK changes nothing for a regular file, and
// saves the system call (one per file of a scan).
OpenedRegularFile OpenRegular(int folderFd, const char* name, bool handOut);

}  // namespace

bool RegularFile::Open(const std::filesystem::path& path) {
  return OpenAt(AT_FDCWD, path.c_str());
}

bool RegularFile::OpenAt(int folderFd, const char* name) {
  if (is_open()) {
    ::close(static_cast<int>(handle_));
    handle_ = kClosed;
  }
  const OpenedRegularFile opened = OpenRegular(folderFd, name, false);
  if (!Adopt(opened, handle_, notRegular_, error_)) return false;
  size_ = opened.size;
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

namespace {

OpenedRegularFile OpenRegular(int folderFd, const char* name, bool handOut) {
  OpenedRegularFile out;
  const int fd = ::openat(folderFd, name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    // A socket cannot be opened at all (ENXIO): it is not a regular file either.
    if (errno == ENXIO) {
      out.failure = OpenedRegularFile::Failure::NotRegularFile;
    } else {
      out.failure = OpenedRegularFile::Failure::CannotOpen;
      out.error = errno;
    }
    return out;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    out.failure = OpenedRegularFile::Failure::CannotOpen;
    out.error = errno;
    ::close(fd);
    return out;
  }
  if (!S_ISREG(st.st_mode) || st.st_size < 0) {
    out.failure = OpenedRegularFile::Failure::NotRegularFile;
    out.folder = S_ISDIR(st.st_mode);
    ::close(fd);
    return out;
  }
  // Reads of a regular file never block on O_NONBLOCK anyway; cleared for
  // callers that read the descriptor as they please. F_SETFL changes only the
  // status flags, and O_NONBLOCK is the one set.
  if (handOut) ::fcntl(fd, F_SETFL, 0);
  out.fd = fd;
  out.size = static_cast<std::uint64_t>(st.st_size);
  return out;
}

}  // namespace

OpenedRegularFile OpenRegularFileAt(int folderFd, const char* name) {
  return OpenRegular(folderFd, name, true);
}

OpenedRegularFile OpenRegularFile(const std::filesystem::path& path) {
  return OpenRegularFileAt(AT_FDCWD, path.c_str());
}

}  // namespace tabulon
