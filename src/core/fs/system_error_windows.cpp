/*
 * Turns Windows error codes into the errno values the core builds its messages from, and tells
 * when a path fails only because a folder on the way to it is really a file.
 */
#include "core/fs/system_error_windows.h"

#include <windows.h>

#include <cerrno>
#include <filesystem>

#include "core/fs/system_path_windows.h"

namespace tabulon {

int ErrnoFromWindowsError(unsigned long code) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    // Symbolic links that lead into each other.
    case ERROR_CANT_RESOLVE_FILENAME:
      return ELOOP;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
      return EINVAL;
    // Any code not listed, including codes with no close errno, falls back to EIO.
    default:
      return EIO;
  }
}

// Walks up from the parent of the path, one level at a time, and stops at the first ancestor that
// exists; the answer is whether that ancestor is something other than a folder. Example: for
// "C:\notes.txt\a\b", "C:\notes.txt\a" does not exist, then "C:\notes.txt" exists as a file, so
// the result is true.
bool PathPassesAFile(const std::wstring& text) {
  std::filesystem::path path(text);
  while (path.has_relative_path()) {
    path = path.parent_path();
    const DWORD attributes = ::GetFileAttributesW(SystemPath(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) return !(attributes & FILE_ATTRIBUTE_DIRECTORY);
  }
  // Reached when no ancestor up to the root exists.
  return false;
}

}  // namespace tabulon
