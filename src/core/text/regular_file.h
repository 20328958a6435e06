#pragma once
// Opening a regular file for reading without ever blocking: O_NONBLOCK keeps
// open() itself from waiting on a FIFO without a writer, and everything that is
// not a regular file (links followed) is refused before it could block a read.
// The descriptor is in blocking mode again when it is handed out.

#include <cstdint>
#include <filesystem>

namespace tabulon {

struct OpenedRegularFile {
  enum class Failure { None, CannotOpen, NotRegularFile };

  int fd = -1;  // owned by the caller; -1 on failure
  std::uint64_t size = 0;
  Failure failure = Failure::None;
  int error = 0;  // errno of CannotOpen; 0 otherwise
};

OpenedRegularFile OpenRegularFile(const std::filesystem::path& path);

}  // namespace tabulon
