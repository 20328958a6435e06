#pragma once
// Random access to the head of a picture file without reading the whole file.
// The file is opened once; its first block is read at once, further bytes only
// when a reader asks for them. Reading stops for good after kReadBudget bytes:
// no real picture keeps its header further in, and a damaged giant file must
// not be read to its end. A source can also wrap bytes already in memory
// (tests, fuzzing).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <utility>

#include "core/fs/regular_file.h"
#include "core/measure/measure_picture.h"

namespace tabulon {

// Bytes read from a file. Allocated without being cleared: only the bytes a
// read filled are ever looked at, and clearing would touch every page of a
// block that a small file leaves mostly unused.
class ReadStorage {
 public:
  char* data() { return bytes_.get(); }
  const char* data() const { return bytes_.get(); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // At least size bytes; what was kept before is dropped when they grow.
  void Grow(std::size_t size) {
    if (size <= size_) return;
    bytes_.reset(new char[size]);
    size_ = size;
  }
  void swap(ReadStorage& other) noexcept {
    bytes_.swap(other.bytes_);
    std::swap(size_, other.size_);
  }

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0;
};

class FileSource {
 public:
  // The default first block: large enough for the usual header (a JPEG's EXIF
  // block and thumbnail come before its frame header).
  static constexpr std::size_t kFirstBlock = kMeasureFirstRead;
  static constexpr std::uint64_t kReadBudget = 4u << 20;

  FileSource() = default;
  explicit FileSource(std::string_view bytes);  // borrows bytes; they must outlive the source
  ~FileSource();
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  // Why Open failed.
  enum class OpenFailure { None, CannotOpen, NotRegularFile, CannotRead };

  // Opens a regular file (links followed) read-only and reads its first block
  // of firstBlock bytes. Pipes, devices and folders are refused before they
  // could block a read. The size of the first block changes only which reads
  // are made, never what the readers find.
  bool Open(const std::filesystem::path& path, std::size_t firstBlock = kFirstBlock);
  // The same for name inside the open folder folderFd.
  bool OpenAt(int folderFd, const char* name, std::size_t firstBlock = kFirstBlock);
  // After a failed Open: what failed, and the errno of a failed system call (0
  // for NotRegularFile or a file that shrank while read).
  OpenFailure openFailure() const { return openFailure_; }
  int openError() const { return openError_; }

  std::uint64_t size() const { return size_; }

  // Documents (PDF, CorelDRAW) keep their page descriptions anywhere in the
  // file: their readers may fetch up to this many bytes instead of kReadBudget.
  void SetReadBudget(std::uint64_t budget) { budget_ = budget; }
  std::uint64_t readBudget() const { return budget_; }

  // The bytes read at open: min(size, the first block).
  std::string_view head() const;

  // Copies exactly length bytes at offset into out; false when the range does
  // not lie inside the file, the read fails or would pass the read budget.
  bool ReadAt(std::uint64_t offset, std::size_t length, void* out);

  // Like ReadAt, but the bytes stay valid only until the next ReadAt or View.
  bool View(std::uint64_t offset, std::size_t length, std::string_view& out);

  // Total bytes fetched from the file so far (for tests of the I/O pattern).
  std::uint64_t bytes_fetched() const { return fetched_; }

 private:
  bool Fill(std::uint64_t offset, std::size_t length);
  bool Opened(bool opened, std::size_t firstBlock);

  bool Fail(OpenFailure failure, int error);

  RegularFile file_;
  OpenFailure openFailure_ = OpenFailure::None;
  int openError_ = 0;
  const char* memory_ = nullptr;  // set for in-memory sources
  std::uint64_t size_ = 0;
  // The bytes read live in storage each thread keeps from one source to the
  // next (no allocation, zero fill or page faults per file); only the first
  // firstSize_ and windowSize_ bytes are the file's.
  ReadStorage first_;   // the first block
  ReadStorage window_;  // the last further range read
  std::size_t firstSize_ = 0;
  std::size_t windowSize_ = 0;
  std::uint64_t windowOffset_ = 0;
  std::uint64_t fetched_ = 0;
  std::uint64_t budget_ = kReadBudget;
};

}  // namespace tabulon
