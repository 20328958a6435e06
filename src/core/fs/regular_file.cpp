// The platform-independent part of RegularFile; opening and positioned reads are
// in regular_file_posix.cpp and regular_file_windows.cpp.
#include "core/fs/regular_file.h"

namespace tabulon {

bool RegularFile::ReadFully(std::uint64_t offset, std::size_t length, char* out) const {
  while (length > 0) {
    const long long got = ReadSome(offset, length, out);
    if (got < 0) return false;  // error_ says why
    if (got == 0) {
      error_ = 0;  // the file shrank
      return false;
    }
    out += got;
    length -= static_cast<std::size_t>(got);
    offset += static_cast<std::uint64_t>(got);
  }
  return true;
}

}  // namespace tabulon
