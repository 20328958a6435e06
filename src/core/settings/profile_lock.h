#pragma once
// An advisory lock on a file beside the profile (the profile itself is replaced
// whole, so it cannot carry the lock). Without a lock file (read-only folder) the
// write goes on unlocked and fails on its own. A lock another program keeps is
// waited for until a deadline: closing the window must not hang on it.

#include <filesystem>

#include "core/fs/lock_file.h"

namespace tabulon {

class ProfileLock {
 public:
  ProfileLock(const std::filesystem::path& profile, int waitMilliseconds);
  ~ProfileLock();
  ProfileLock(const ProfileLock&) = delete;
  ProfileLock& operator=(const ProfileLock&) = delete;

  // The lock file exists but another program kept it locked.
  bool timedOut() const { return timedOut_; }

  // ".<name>.lock" beside the profile.
  static std::filesystem::path LockPathFor(const std::filesystem::path& profile);

 private:
  LockFileHandle file_ = kNoLockFile;  // locked while held
  bool timedOut_ = false;
};

}  // namespace tabulon
