#include <windows.h>

#include "core/fs/file_version.h"
#include "core/fs/system_path_windows.h"

namespace tabulon {

FileVersion FileVersionOf(const std::filesystem::path& path) {
  // Attributes only: opening does not disturb a writer, and a file being
  // replaced can still be looked at.
  HANDLE file = ::CreateFileW(SystemPath(path).c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  BY_HANDLE_FILE_INFORMATION info{};
  const bool got = ::GetFileInformationByHandle(file, &info) != 0;
  ::CloseHandle(file);
  if (!got) return {};
  const auto join = [](DWORD high, DWORD low) { return (static_cast<std::uint64_t>(high) << 32) | low; };
  FileVersion version;
  version.exists = true;
  version.device = info.dwVolumeSerialNumber;
  version.file = join(info.nFileIndexHigh, info.nFileIndexLow);
  version.size = join(info.nFileSizeHigh, info.nFileSizeLow);
  // 100 ns units since 1601, as nanoseconds since 1970 (the POSIX form's epoch).
  constexpr std::int64_t kTicksFrom1601To1970 = 116444736000000000;
  version.modifiedNs =
      (static_cast<std::int64_t>(join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime)) -
       kTicksFrom1601To1970) * 100;
  return version;
}

}  // namespace tabulon
