#pragma once
// A regular file open for reading at offsets: the platform's part of FileSource.

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace tabulon {

class RegularFile {
 public:
  RegularFile() = default;
  ~RegularFile();
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  // Opens path read-only when it names a regular file (links followed). Pipes,
  // devices and folders are refused before a read could block on them.
  bool Open(const std::filesystem::path& path);
  bool is_open() const { return handle_ != kClosed; }
  // The size when opened.
  std::uint64_t size() const { return size_; }
  // Reads exactly length bytes at offset; false on a short read or an error.
  bool ReadFully(std::uint64_t offset, std::size_t length, char* out) const;
  // Reads up to length bytes at offset: the count, 0 at the end, -1 on an error.
  long long ReadSome(std::uint64_t offset, std::size_t length, char* out) const;
  // Why Open or a read failed, as an errno value (ENOENT for a missing file,
  // EISDIR for a folder, EINVAL for other things that are not regular files).
  int error() const { return error_; }

 private:
  static constexpr std::intptr_t kClosed = -1;
  std::intptr_t handle_ = kClosed;  // a descriptor or a HANDLE
  std::uint64_t size_ = 0;
  mutable int error_ = 0;
};

}  // namespace tabulon
