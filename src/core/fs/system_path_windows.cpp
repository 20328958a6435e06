/*
 * Turns paths into the text handed to the Windows API. Paths long enough to need it are first made
 * absolute with GetFullPathNameW and then given the extended prefix.
 */
#include "core/fs/system_path_windows.h"

#include <windows.h>

#include "core/text/wide_text_windows.h"

namespace tabulon {

namespace {

// CreateDirectoryW's limit: MAX_PATH less room for an 8.3 file name.
constexpr std::size_t kLongFrom = MAX_PATH - 12;

bool StartsWith(std::wstring_view text, std::wstring_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// "\\?\" (extended) and "\\.\" (device) paths go to the system as they are.
bool IsVerbatim(std::wstring_view path) {
  return path.size() >= 4 && (path[0] == L'\\' || path[0] == L'/') &&
         (path[1] == L'\\' || path[1] == L'/') && (path[2] == L'?' || path[2] == L'.') &&
         (path[3] == L'\\' || path[3] == L'/');
}

std::wstring FullPath(const std::wstring& path) {
  std::wstring full(path.size() + MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 3; ++attempt) {
    // GetFullPathNameW returns the length without the terminator when the buffer fits, or else the
    // size it needs including the terminator. The buffer is grown and the call retried up to three
    // times; after that, or on failure (0), the path is returned unchanged.
    const DWORD length = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()),
                                            full.data(), nullptr);
    if (length == 0) return path;
    if (length < full.size()) {
      full.resize(length);
      return full;
    }
    full.resize(length + 1);
  }
  return path;
}

}  // namespace

std::wstring SystemPath(const std::wstring& path) {
  // Example: kLongFrom is 260 less 12, that is 248, so a 247-character path passes untouched while
  // a 248-character one is made full first.
  if (path.size() < kLongFrom || IsVerbatim(path)) return path;
  std::wstring full = FullPath(path);
  if (full.size() < kLongFrom) return full;
  // A share path "\\server\share\x" becomes "\\?\UNC\server\share\x". A full path of neither a
  // share nor a drive form is returned without a prefix.
  if (StartsWith(full, L"\\\\")) {
    if (IsVerbatim(full)) return full;
    return L"\\\\?\\UNC\\" + full.substr(2);
  }
  if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\') return L"\\\\?\\" + full;
  return full;
}

std::wstring SystemPath(const std::filesystem::path& path) { return SystemPath(path.native()); }

std::wstring SystemPathFromText(std::string_view text) { return SystemPath(WideFromUtf8(text)); }

}  // namespace tabulon
