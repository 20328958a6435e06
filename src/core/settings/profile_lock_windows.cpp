#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/fs/system_path_windows.h"
#include "core/settings/profile_lock.h"

namespace tabulon {

namespace {

struct LockWait {
  std::mutex mutex;
  std::condition_variable cv;
  HANDLE file = INVALID_HANDLE_VALUE;
  bool done = false, locked = false, abandoned = false;
};

bool LockWhole(HANDLE file, DWORD flags) {
  OVERLAPPED whole{};
  return ::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | flags, 0, 1, 0, &whole) != 0;
}

}  // namespace

struct ProfileLock::Held {
  HANDLE file = INVALID_HANDLE_VALUE;
  ~Held() {
    if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);  // closing unlocks
  }
};

ProfileLock::ProfileLock(const std::filesystem::path& profile, int waitMilliseconds) {
  HANDLE file = ::CreateFileW(SystemPath(LockPathFor(profile)).c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  if (LockWhole(file, LOCKFILE_FAIL_IMMEDIATELY)) {
    held_ = std::make_unique<Held>();
    held_->file = file;
    return;
  }
  // The waiting request goes to a helper thread, which the system queues with
  // the other waiters; past the deadline the thread is left to it, and it drops
  // the lock as soon as it gets it.
  auto wait = std::make_shared<LockWait>();
  wait->file = file;
  std::thread([wait] {
    const bool locked = LockWhole(wait->file, 0);
    std::lock_guard<std::mutex> guard(wait->mutex);
    wait->done = true;
    wait->locked = locked;
    if (wait->abandoned) ::CloseHandle(wait->file);
    wait->cv.notify_all();
  }).detach();
  std::unique_lock<std::mutex> guard(wait->mutex);
  if (!wait->cv.wait_for(guard, std::chrono::milliseconds(waitMilliseconds),
                         [&] { return wait->done; })) {
    wait->abandoned = true;  // the thread closes the handle
    timedOut_ = true;
    return;
  }
  if (wait->locked) {
    held_ = std::make_unique<Held>();
    held_->file = file;
    return;
  }
  // The lock request itself failed: go on unlocked, as without a lock file.
  ::CloseHandle(file);
}

ProfileLock::~ProfileLock() = default;

}  // namespace tabulon
