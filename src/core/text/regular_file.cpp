#include "core/text/regular_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tabulon {

OpenedRegularFile OpenRegularFile(const std::filesystem::path& path) {
  OpenedRegularFile out;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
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
    ::close(fd);
    return out;
  }
  // Reads of a regular file never block on O_NONBLOCK anyway; cleared for clarity.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  out.fd = fd;
  out.size = static_cast<std::uint64_t>(st.st_size);
  return out;
}

}  // namespace tabulon
