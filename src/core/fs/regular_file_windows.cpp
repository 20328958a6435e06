#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "core/fs/regular_file.h"
#include "core/fs/system_error_windows.h"
#include "core/fs/system_path_windows.h"
#include "core/text/wide_text_windows.h"

namespace tabulon {

namespace {
HANDLE AsHandle(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }
}  // namespace

RegularFile::~RegularFile() {
  if (is_open()) ::CloseHandle(AsHandle(handle_));
}

bool RegularFile::Open(const std::filesystem::path& path) {
  if (is_open()) {
    ::CloseHandle(AsHandle(handle_));
    handle_ = kClosed;
  }
  // A folder does not open without backup semantics; pipes and devices open but
  // are not disk files.
  const std::wstring name = SystemPath(path);
  HANDLE file = ::CreateFileW(name.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD code = ::GetLastError();
    // A folder refuses a plain open with "access denied".
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    notRegular_ = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
    error_ = notRegular_ ? EISDIR : ErrnoFromWindowsError(code);
    if (error_ == ENOENT && PathPassesAFile(path.native())) error_ = ENOTDIR;
    return false;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  LARGE_INTEGER size{};
  if (::GetFileType(file) != FILE_TYPE_DISK || !::GetFileInformationByHandle(file, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !::GetFileSizeEx(file, &size) ||
      size.QuadPart < 0) {
    error_ = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? EISDIR : EINVAL;
    notRegular_ = true;
    ::CloseHandle(file);
    return false;
  }
  handle_ = reinterpret_cast<std::intptr_t>(file);
  size_ = static_cast<std::uint64_t>(size.QuadPart);
  return true;
}

long long RegularFile::ReadSome(std::uint64_t offset, std::size_t length, char* out) const {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  const DWORD want = static_cast<DWORD>(std::min<std::size_t>(length, 1u << 30));
  DWORD got = 0;
  if (!::ReadFile(AsHandle(handle_), out, want, &got, &at)) {
    // Reading at or past the end fails with this code on a synchronous handle.
    if (::GetLastError() == ERROR_HANDLE_EOF) return 0;
    error_ = ErrnoFromWindowsError(::GetLastError());
    return -1;
  }
  return got;
}

// Scans here never keep a folder open (their folders carry no descriptor), so
// every file is opened by its path; a descriptor-relative open is refused.
bool RegularFile::OpenAt(int, const char*) {
  notRegular_ = false;
  error_ = EBADF;
  return false;
}

}  // namespace tabulon
