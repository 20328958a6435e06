#include "core/fs/path_text.h"
#include "core/text/wide_text_windows.h"

namespace tabulon {

std::string PathText(const std::filesystem::path& path) { return Utf8FromWide(path.native()); }

std::filesystem::path PathFromText(std::string_view text) {
  return std::filesystem::path(WideFromUtf8(text));
}

std::size_t MaxPathTextSize() { return 32767 * 3; }

char PathSeparator() { return '\\'; }

bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

namespace {

std::size_t DriveRootLength(std::string_view path) {
  const bool drive = path.size() >= 2 && path[1] == ':' &&
                     ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  if (!drive) return 0;
  return path.size() >= 3 && IsPathSeparator(path[2]) ? 3 : 2;
}

}  // namespace

std::size_t PathRootLength(std::string_view path) {
  // The extended form of a drive path (\\?\D:\ and below).
  constexpr std::string_view kExtended = "\\\\?\\";
  if (path.substr(0, kExtended.size()) == kExtended) {
    if (const std::size_t drive = DriveRootLength(path.substr(kExtended.size())))
      return kExtended.size() + drive;
  }
  if (const std::size_t drive = DriveRootLength(path)) return drive;
  // A share (\\server\share) keeps its name: its label is never empty.
  return !path.empty() && IsPathSeparator(path[0]) ? 1 : 0;
}

}  // namespace tabulon
