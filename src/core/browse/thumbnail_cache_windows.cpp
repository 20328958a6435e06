/*
 * Windows side of the thumbnail cache. Wide paths become UTF-8 with forward slashes before URI
 * encoding, the cache root lives under LOCALAPPDATA, and stamps come from the file's attribute
 * data.
 */
#include <windows.h>

#include "core/browse/thumbnail_cache.h"
#include "core/text/wide_text_windows.h"

namespace tabulon {

std::string FileUriOf(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::path absolute = path.is_absolute() ? path : std::filesystem::absolute(path, ec);
  std::wstring wide = absolute.lexically_normal().wstring();
  for (wchar_t& c : wide) {
    // So "C:\x" reaches FileUriOfBytes as "C:/x", and "\\server\share" as "//server/share".
    if (c == L'\\') c = L'/';
  }
  return FileUriOfBytes(Utf8FromWide(wide));
}

std::filesystem::path CacheRootOfProcess() {
  wchar_t buffer[MAX_PATH * 2];
  const DWORD n = ::GetEnvironmentVariableW(L"LOCALAPPDATA", buffer, MAX_PATH * 2);
  // Zero means the variable is unset. A value too long for the buffer returns the size it would
  // need, which is at least the buffer size.
  if (n == 0 || n >= MAX_PATH * 2) return {};
  return std::filesystem::path(std::wstring(buffer, n)) / L"Tabulon" / L"thumbnails";
}

std::optional<FileStamp> StampOfFile(const std::filesystem::path& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
  // Folders have no stamp; other kinds of entry are kept.
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return std::nullopt;
  // 100 ns steps since 1601 to nanoseconds since 1970.
  const std::int64_t ticks = static_cast<std::int64_t>(
      (std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime);
  FileStamp stamp;
  stamp.modifiedNs = (ticks - 116444736000000000LL) * 100;
  // The size is joined from its two 32-bit halves.
  stamp.size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
  return stamp;
}

}  // namespace tabulon
