#pragma once
// Telling one version of a file from the next without reading it: which file
// the path names (a file replaced by a rename is another file), its size and
// its modification and change times. A rewrite in place to the same size
// within one tick of the file system's clock is not seen; Tabulon replaces its
// own files by renaming.

#include <cstdint>
#include <filesystem>

namespace tabulon {

struct FileVersion {
  bool exists = false;  // false for a missing file, and one that cannot be looked at
  std::uint64_t device = 0;
  std::uint64_t file = 0;
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;
  std::int64_t changedNs = 0;  // 0 on the Windows version of Tabulon

  bool operator==(const FileVersion&) const = default;
};

FileVersion FileVersionOf(const std::filesystem::path& path);

}  // namespace tabulon
