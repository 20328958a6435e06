#pragma once
// An exclusive advisory lock on a whole file, as the system offers it: taken at
// once or waited for without a deadline. A lock file is created when missing;
// closing it drops the lock.

#include <cstdint>
#include <filesystem>

namespace tabulon {

// A descriptor or a HANDLE.
using LockFileHandle = std::intptr_t;
inline constexpr LockFileHandle kNoLockFile = -1;

// Opens (creating) path for locking; kNoLockFile when it cannot be opened.
LockFileHandle OpenLockFile(const std::filesystem::path& path);
// Takes the lock only when no one holds it.
bool TryLockExclusive(LockFileHandle file);
// Waits in the system's queue until the lock is taken; false when the request failed.
bool WaitLockExclusive(LockFileHandle file);
void CloseLockFile(LockFileHandle file);

}  // namespace tabulon
