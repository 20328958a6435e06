#pragma once
// Opening a regular file for reading without ever blocking: everything that is
// not a regular file (links followed) is refused before it could block a read.
// The file's type is taken from the open file, never from a lookup before the
// open: one round trip less on a network folder, and no race.

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace tabulon {

// A regular file open for reading at offsets, on every platform.
class RegularFile {
 public:
  RegularFile() = default;
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  // Opens path read-only when it names a regular file (links followed). Pipes,
  // devices, sockets and folders are refused before a read could block on them.
  bool Open(const std::filesystem::path& path);
  // The same for name inside the open folder folderFd (POSIX systems; the
  // Windows version of Tabulon keeps no folder open and always opens by path).
  bool OpenAt(int folderFd, const char* name);
  bool is_open() const { return handle_ != kClosed; }
  // After a failed Open: the path names something that is not a regular file.
  bool notRegular() const { return notRegular_; }
  // The size when opened.
  std::uint64_t size() const { return size_; }
  // Reads exactly length bytes at offset; false on a short read or an error.
  bool ReadFully(std::uint64_t offset, std::size_t length, char* out) const;
  // Reads up to length bytes at offset: the count, 0 at the end, -1 on an error.
  long long ReadSome(std::uint64_t offset, std::size_t length, char* out) const;
  // Why Open or a read failed, as an errno value (EISDIR or EINVAL for what is not
  // a regular file); 0 when a read came short because the file shrank.
  int error() const { return error_; }

 private:
  static constexpr std::intptr_t kClosed = -1;
  std::intptr_t handle_ = kClosed;  // a descriptor or a HANDLE
  std::uint64_t size_ = 0;
  bool notRegular_ = false;
  mutable int error_ = 0;
};

// The descriptor form for POSIX callers that hand the descriptor on (the window
// program's file reads). O_NONBLOCK keeps open() itself from waiting on a FIFO
// without a writer; the descriptor is in blocking mode again when handed out.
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
