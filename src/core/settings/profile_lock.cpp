#include "core/settings/profile_lock.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace tabulon {

namespace {

// Shared by the constructor and the thread that waits for the lock.
struct LockWait {
  std::mutex mutex;
  std::condition_variable cv;
  LockFileHandle file = kNoLockFile;
  bool done = false, locked = false, abandoned = false;
};

}  // namespace

ProfileLock::ProfileLock(const std::filesystem::path& profile, int waitMilliseconds) {
  const LockFileHandle file = OpenLockFile(LockPathFor(profile));
  if (file == kNoLockFile) return;
  if (TryLockExclusive(file)) {
    file_ = file;
    return;
  }
  // The system's lock request has no timeout. A helper thread waits in the
  // system's queue (polling would lose every time to a writer that relocks at
  // once); past the deadline the thread is left to it, and it drops the lock
  // as soon as it gets it.
  auto wait = std::make_shared<LockWait>();
  wait->file = file;
  std::thread([wait] {
    const bool locked = WaitLockExclusive(wait->file);
    std::lock_guard<std::mutex> guard(wait->mutex);
    wait->done = true;
    wait->locked = locked;
    if (wait->abandoned) CloseLockFile(wait->file);
    wait->cv.notify_all();
  }).detach();
  std::unique_lock<std::mutex> guard(wait->mutex);
  if (!wait->cv.wait_for(guard, std::chrono::milliseconds(waitMilliseconds),
                         [&] { return wait->done; })) {
    wait->abandoned = true;  // the thread closes the file
    timedOut_ = true;
    return;
  }
  if (wait->locked) {
    file_ = file;
    return;
  }
  // The lock request itself failed: go on unlocked, as without a lock file.
  CloseLockFile(file);
}

std::filesystem::path ProfileLock::LockPathFor(const std::filesystem::path& profile) {
  std::filesystem::path name(".");
  name += profile.filename();
  name += ".lock";
  return profile.parent_path() / name;
}

ProfileLock::~ProfileLock() {
  if (file_ != kNoLockFile) CloseLockFile(file_);
}

}  // namespace tabulon
