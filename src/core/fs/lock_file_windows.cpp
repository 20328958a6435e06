/*
 * Takes an exclusive LockFileEx lock on one byte of a lock file opened with every share mode, so
 * other processes can still open the file and then wait for the lock instead of failing.
 */
#include <windows.h>

#include "core/fs/lock_file.h"
#include "core/fs/system_path_windows.h"

namespace tabulon {

namespace {

HANDLE AsHandle(LockFileHandle file) { return reinterpret_cast<HANDLE>(file); }

bool LockWhole(LockFileHandle file, DWORD flags) {
  OVERLAPPED whole{};
  // The range is one byte at offset 0, from the zeroed OVERLAPPED and a length of 1 low, 0 high;
  // every caller locks that same byte.
  return ::LockFileEx(AsHandle(file), LOCKFILE_EXCLUSIVE_LOCK | flags, 0, 1, 0, &whole) != 0;
}

}  // namespace

LockFileHandle OpenLockFile(const std::filesystem::path& path) {
  HANDLE file = ::CreateFileW(SystemPath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  return file == INVALID_HANDLE_VALUE ? kNoLockFile : reinterpret_cast<LockFileHandle>(file);
}

bool TryLockExclusive(LockFileHandle file) { return LockWhole(file, LOCKFILE_FAIL_IMMEDIATELY); }

// Without LOCKFILE_FAIL_IMMEDIATELY, LockFileEx waits until the byte is free.
bool WaitLockExclusive(LockFileHandle file) { return LockWhole(file, 0); }

void CloseLockFile(LockFileHandle file) { ::CloseHandle(AsHandle(file)); }

}  // namespace tabulon
