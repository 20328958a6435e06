#pragma once
// Opening a regular file for reading without ever blocking: O_NONBLOCK keeps
// open() itself from waiting on a FIFO without a writer, and everything that is
// not a regular file (links followed) is refused before it could block a read.
// The descriptor is in blocking mode again when it is handed out. The file's
// type is taken from the open descriptor (fstat), never from a lookup before
// the open: one round trip less on a network folder, and no race.

#include <cstdint>
#include <filesystem>

namespace tabulon {

struct OpenedRegularFile {
  enum class Failure { None, CannotOpen, NotRegularFile };

  int fd = -1;  // owned by the caller; -1 on failure
  std::uint64_t size = 0;
  Failure failure = Failure::None;
  int error = 0;         // errno of CannotOpen; 0 otherwise
  bool folder = false;   // NotRegularFile because the path names a folder
};

OpenedRegularFile OpenRegularFile(const std::filesystem::path& path);

// The same for name inside the open folder folderFd (openat): the folder's path
// is not looked up again component by component.
OpenedRegularFile OpenRegularFileAt(int folderFd, const char* name);

}  // namespace tabulon
