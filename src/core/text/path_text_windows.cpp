/*
 * Converts between filesystem paths and UTF-8 text through the native wide form, and recognizes
 * Windows separators and drive or separator roots.
 */
#include "core/text/path_text.h"
#include "core/text/wide_text_windows.h"

namespace tabulon {

std::string PathText(const std::filesystem::path& path) { return Utf8FromWide(path.native()); }

std::filesystem::path PathFromText(std::string_view text) {
  return std::filesystem::path(WideFromUtf8(text));
}

char PathSeparator() { return '\\'; }

bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

// Examples: "C:\x" gives 3, "C:x" gives 2 (no separator after the drive), "\x" gives 1 and "x"
// gives 0; a path starting with two separators counts only the first.
std::size_t PathRootLength(std::string_view path) {
  const bool drive = path.size() >= 2 && path[1] == ':' &&
                     ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  if (drive) return path.size() >= 3 && IsPathSeparator(path[2]) ? 3 : 2;
  return !path.empty() && IsPathSeparator(path[0]) ? 1 : 0;
}

}  // namespace tabulon
