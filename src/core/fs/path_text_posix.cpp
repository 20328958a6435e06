/*
 * Paths are raw bytes on POSIX, so text and paths convert unchanged; only a leading '/' is a root.
 */
#include "core/fs/path_text.h"

#include <climits>

namespace tabulon {

std::string PathText(const std::filesystem::path& path) { return path.native(); }

std::filesystem::path PathFromText(std::string_view text) {
  return std::filesystem::path(std::string(text));
}

std::size_t MaxPathTextSize() { return PATH_MAX; }

char PathSeparator() { return '/'; }

bool IsPathSeparator(char c) { return c == '/'; }

// "/a" gives 1, "a" gives 0.
std::size_t PathRootLength(std::string_view path) { return !path.empty() && path[0] == '/' ? 1 : 0; }

}  // namespace tabulon
