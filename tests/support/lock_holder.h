#pragma once
// Another holder of the exclusive lock on a file until released: the settings
// lock as a second running copy of Tabulon would hold it. On POSIX systems a child
// process holds a flock; on Windows a handle of its own holds the byte-range lock
// (LockFileEx locks belong to the handle, so this process's other handles are
// refused as another process's would be).

#ifdef _WIN32
#include <windows.h>

#include <filesystem>

namespace tabulon::test {

class LockHolder {
 public:
  explicit LockHolder(const std::filesystem::path& lockFile) {
    file_ = ::CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    OVERLAPPED whole{};
    holding_ = file_ != INVALID_HANDLE_VALUE &&
               ::LockFileEx(file_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole);
  }
  ~LockHolder() { Release(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  bool holding() const { return holding_; }

  bool Release() {
    if (file_ == INVALID_HANDLE_VALUE) return false;
    OVERLAPPED whole{};
    const bool released = !holding_ || ::UnlockFileEx(file_, 0, 1, 0, &whole);
    ::CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
    return holding_ && released;
  }

 private:
  HANDLE file_ = INVALID_HANDLE_VALUE;
  bool holding_ = false;
};

}  // namespace tabulon::test

#else
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace tabulon::test {

class LockHolder {
 public:
  // Returns once the child holds the lock (holding() tells whether it got it).
  explicit LockHolder(const std::filesystem::path& lockFile) {
    int ready[2], release[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return;
    if (::pipe2(release, O_CLOEXEC) != 0) {
      ::close(ready[0]);
      ::close(ready[1]);
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlives a test that failed
      ::close(ready[0]);
      ::close(release[1]);
      int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
      if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
      char c = 'r';
      if (::write(ready[1], &c, 1) != 1) ::_exit(1);
      [[maybe_unused]] ssize_t n = ::read(release[0], &c, 1);  // until released
      ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    release_ = release[1];
    char c = 0;
    holding_ = pid_ > 0 && ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
  }
  ~LockHolder() { Release(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  bool holding() const { return holding_; }

  // Lets the lock go; true when the child held it and ended cleanly.
  bool Release() {
    if (release_ >= 0) ::close(release_);
    release_ = -1;
    if (pid_ <= 0) return false;
    int status = 0;
    const bool waited = ::waitpid(pid_, &status, 0) == pid_;
    pid_ = -1;
    return waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool holding_ = false;
};

}  // namespace tabulon::test
#endif
