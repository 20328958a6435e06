#pragma once
// Folders deeper than the Windows path limit, for the tests of long paths. The
// test's own file operations reach them through the extended path form the core
// uses on Windows; elsewhere paths are taken as they are.

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#ifdef _WIN32
#include "core/fs/system_path_windows.h"
#endif
#include "core/fs/path_text.h"

namespace tabulon::test {

// path in the form the system takes at any length.
inline std::filesystem::path Reachable(const std::filesystem::path& path) {
#ifdef _WIN32
  return std::filesystem::path(SystemPath(path));
#else
  return path;
#endif
}

// Characters of a path as the user counts them (UTF-16 units on Windows, code
// points of the UTF-8 text elsewhere).
inline std::size_t PathCharacters(const std::filesystem::path& path) {
#ifdef _WIN32
  return path.native().size();
#else
  std::size_t count = 0;
  for (unsigned char c : path.native()) count += (c & 0xC0) != 0x80;
  return count;
#endif
}

// Folders named name (UTF-8) one inside the other below parent (made when
// missing), until the deepest one's path has at least length characters; returns
// that folder, or an empty path when a folder could not be made.
inline std::filesystem::path MakeDeepFolder(const std::filesystem::path& parent,
                                            std::string_view name, std::size_t length) {
  std::error_code ec;
  std::filesystem::create_directories(Reachable(parent), ec);
  if (ec) return {};
  std::filesystem::path folder = parent;
  while (PathCharacters(folder) < length) {
    folder /= PathFromText(name);
    std::filesystem::create_directory(Reachable(folder), ec);
    if (ec) return {};
  }
  return folder;
}

// Removes a tree deeper than the path limit (TempDir's removal may not reach it).
inline void RemoveDeepTree(const std::filesystem::path& top) {
  std::error_code ec;
  std::filesystem::remove_all(Reachable(top), ec);
}

}  // namespace tabulon::test
