/*
 * Fills a FileVersion from stat, which follows links; any stat failure returns a default
 * FileVersion, so exists is false and every other field is 0.
 */
#include <sys/stat.h>

#include "core/fs/file_version.h"

namespace tabulon {

FileVersion FileVersionOf(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  constexpr std::int64_t kNsPerSecond = 1000000000;
  FileVersion version;
  version.exists = true;
  version.device = static_cast<std::uint64_t>(st.st_dev);
  version.file = static_cast<std::uint64_t>(st.st_ino);
  version.size = static_cast<std::uint64_t>(st.st_size);
  // For example, 3 s and 250 ns become 3000000250 ns.
  version.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * kNsPerSecond + st.st_mtim.tv_nsec;
  version.changedNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * kNsPerSecond + st.st_ctim.tv_nsec;
  return version;
}

}  // namespace tabulon
