/*
 * POSIX side of the thumbnail cache. Paths go into the URI as their native bytes, the cache root
 * comes from XDG_CACHE_HOME and HOME, and file stamps come from stat.
 */
#include <sys/stat.h>

#include <cstdlib>

#include "core/browse/thumbnail_cache.h"

namespace tabulon {

std::string FileUriOf(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::path absolute = path.is_absolute() ? path : std::filesystem::absolute(path, ec);
  // Lexical normalisation removes "." and ".." parts without touching the disk.
  return FileUriOfBytes(absolute.lexically_normal().native());
}

std::filesystem::path CacheRootOfProcess() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  return CacheRootFrom(cache ? cache : "", home ? home : "");
}

std::optional<FileStamp> StampOfFile(const std::filesystem::path& path) {
  struct stat st {};
  // stat follows links. Anything but a regular file, a folder included, has no stamp.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  FileStamp stamp;
  stamp.modifiedNs = std::int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
  stamp.size = static_cast<std::uint64_t>(st.st_size);
  return stamp;
}

}  // namespace tabulon
