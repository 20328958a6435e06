#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/settings/profile_lock.h"

namespace tabulon {

namespace {

struct LockWait {
  std::mutex mutex;
  std::condition_variable cv;
  int fd = -1;
  bool done = false, locked = false, abandoned = false;
};

}  // namespace

struct ProfileLock::Held {
  int fd = -1;
  ~Held() {
    if (fd >= 0) ::close(fd);
  }
};

ProfileLock::ProfileLock(const std::filesystem::path& profile, int waitMilliseconds) {
  const int fd = ::open(LockPathFor(profile).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    held_ = std::make_unique<Held>();
    held_->fd = fd;
    return;
  }
  // flock has no timeout. A helper thread waits in the kernel's queue (polling
  // would lose every time to a writer that relocks at once); past the deadline
  // the thread is left to it, and it drops the lock as soon as it gets it.
  auto wait = std::make_shared<LockWait>();
  wait->fd = fd;
  std::thread([wait] {
    int r;
    do r = ::flock(wait->fd, LOCK_EX);
    while (r != 0 && errno == EINTR);
    std::lock_guard<std::mutex> guard(wait->mutex);
    wait->done = true;
    wait->locked = r == 0;
    if (wait->abandoned) ::close(wait->fd);
    wait->cv.notify_all();
  }).detach();
  std::unique_lock<std::mutex> guard(wait->mutex);
  if (!wait->cv.wait_for(guard, std::chrono::milliseconds(waitMilliseconds),
                         [&] { return wait->done; })) {
    wait->abandoned = true;  // the thread closes the descriptor
    timedOut_ = true;
    return;
  }
  if (wait->locked) {
    held_ = std::make_unique<Held>();
    held_->fd = fd;
    return;
  }
  // flock itself failed: go on unlocked, as without a lock file.
  ::close(fd);
}

ProfileLock::~ProfileLock() = default;

}  // namespace tabulon
