#pragma once
// What a reader in a module sees of a file: its size, the bytes read at open and
// reads at an offset, all through the core's FileSource, so its read budget and
// limits hold. Plain data and a function pointer: the module links nothing of
// the core and never gets the file's path.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tabulon {

class FileSource;

struct ReaderInput {
  std::uint64_t size = 0;
  const char* head = nullptr;  // the first block: min(size, the block's size) bytes
  std::size_t headSize = 0;
  // Copies exactly length bytes at offset into out; false when the range does
  // not lie inside the file, the read fails or would pass the read budget.
  bool (*readAt)(void* source, std::uint64_t offset, std::size_t length, void* out) = nullptr;
  void* source = nullptr;

  std::string_view headBytes() const { return {head, headSize}; }
  bool ReadAt(std::uint64_t offset, std::size_t length, void* out) const {
    return readAt(source, offset, length, out);
  }
};

// The input over source, valid while source lives (core only).
ReaderInput ReaderInputOf(FileSource& source);

}  // namespace tabulon
