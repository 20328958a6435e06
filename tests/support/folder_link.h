#pragma once
// Links between folders for the scan tests of the Windows version of Tabulon:
// junctions (which need no privilege) and symbolic links. Both return false
// where the file system makes no such link (wine's drives do not), so that the
// test can say it did not run.

#ifdef _WIN32
#include <windows.h>
#include <winioctl.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace tabulon::test {

// A junction at link (a new folder) to the folder target.
inline bool MakeJunction(const std::filesystem::path& link, const std::filesystem::path& target) {
  if (!::CreateDirectoryW(link.c_str(), nullptr)) return false;
  const std::wstring substitute = L"\\??\\" + std::filesystem::absolute(target).wstring();
  // The mount point layout: tag, length, reserved, then the substitute and
  // print names' offsets and lengths, then the names, each ending in a zero.
  const std::size_t nameBytes = substitute.size() * sizeof(wchar_t);
  const std::size_t dataBytes = 8 + nameBytes + sizeof(wchar_t) * 2;
  std::vector<unsigned char> buffer(8 + dataBytes, 0);
  auto put16 = [&](std::size_t at, std::size_t value) {
    buffer[at] = static_cast<unsigned char>(value & 0xFF);
    buffer[at + 1] = static_cast<unsigned char>(value >> 8);
  };
  const DWORD tag = IO_REPARSE_TAG_MOUNT_POINT;
  std::memcpy(buffer.data(), &tag, sizeof tag);
  put16(4, dataBytes);
  put16(8, 0);                                  // substitute name offset
  put16(10, nameBytes);                         // substitute name length
  put16(12, nameBytes + sizeof(wchar_t));       // print name offset
  put16(14, 0);                                 // print name length
  std::memcpy(buffer.data() + 16, substitute.c_str(), nameBytes);
  HANDLE handle = ::CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  DWORD returned = 0;
  const bool made = ::DeviceIoControl(handle, FSCTL_SET_REPARSE_POINT, buffer.data(),
                                      static_cast<DWORD>(buffer.size()), nullptr, 0, &returned,
                                      nullptr) != 0;
  ::CloseHandle(handle);
  if (!made) ::RemoveDirectoryW(link.c_str());
  return made;
}

// A symbolic link at link to a folder (which need not exist); needs the
// privilege or the developer mode of Windows 10.
inline bool MakeFolderSymbolicLink(const std::filesystem::path& link,
                                   const std::filesystem::path& target) {
  constexpr DWORD kFolder = 0x1, kUnprivileged = 0x2;
  if (!::CreateSymbolicLinkW(link.c_str(), target.c_str(), kFolder | kUnprivileged)) return false;
  const DWORD attributes = ::GetFileAttributesW(link.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

}  // namespace tabulon::test
#endif
