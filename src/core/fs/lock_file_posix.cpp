/*
 * Locks a whole file with flock, whose lock belongs to the open file and ends when it is closed;
 * waiting retries after a signal interrupts flock.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "core/fs/lock_file.h"

namespace tabulon {

LockFileHandle OpenLockFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  return fd < 0 ? kNoLockFile : fd;
}

bool TryLockExclusive(LockFileHandle file) {
  return ::flock(static_cast<int>(file), LOCK_EX | LOCK_NB) == 0;
}

bool WaitLockExclusive(LockFileHandle file) {
  int r;
  do r = ::flock(static_cast<int>(file), LOCK_EX);
  while (r != 0 && errno == EINTR);
  return r == 0;
}

void CloseLockFile(LockFileHandle file) { ::close(static_cast<int>(file)); }

}  // namespace tabulon
