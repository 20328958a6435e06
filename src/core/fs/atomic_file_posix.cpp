#include "core/fs/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>


namespace tabulon {

std::string ErrnoText(int error) {
  char buffer[256];
  // GNU strerror_r returns the text (possibly not in buffer).
  const char* text = strerror_r(error, buffer, sizeof buffer);
  return text ? std::string(text) : std::string("error ") + std::to_string(error);
}

namespace {

constexpr int kMaxLinkHops = 40;  // as the kernel allows

bool WriteAll(int fd, std::string_view data) {
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Follows a chain of symbolic links to the name at its end, which need not exist.
// Returns errno (ELOOP for a chain too long), 0 on success.
int FinalName(const std::filesystem::path& start, std::filesystem::path& out) {
  std::filesystem::path p = start;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      out = p;
      return 0;
    }
    std::string link(4096, '\0');
    ssize_t n = ::readlink(p.c_str(), link.data(), link.size());
    if (n < 0) return errno;
    if (static_cast<std::size_t>(n) >= link.size()) return ENAMETOOLONG;
    link.resize(static_cast<std::size_t>(n));
    std::filesystem::path next(link);
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
  return ELOOP;
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
  std::filesystem::path dir = file.parent_path();
  return dir.empty() ? std::filesystem::path(".") : dir;
}

std::string ProcFdPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// A short name for the staging file in the target's folder: a target name of 255
// bytes leaves no room for a longer temporary name.
std::string ShortTempName() {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char random[8] = {};
  if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
    const auto seed = static_cast<unsigned long>(::getpid()) ^ reinterpret_cast<std::uintptr_t>(&random);
    for (std::size_t i = 0; i < sizeof random; ++i) random[i] = static_cast<unsigned char>(seed >> (i * 5));
  }
  std::string name = ".tb";
  for (unsigned char r : random) name += kChars[r % (sizeof kChars - 1)];
  return name;
}

// A staging file a killed writer left between naming it and the rename: our
// prefix, the 6 or 8 letters and digits of our names, a regular file of this
// user, untouched for a minute (a live writer renames within moments).
constexpr time_t kStaleAfterSeconds = 60;

bool IsOurTempName(const char* name) {
  const std::size_t length = std::strlen(name);
  if (std::strncmp(name, ".tb", 3) != 0 || (length != 3 + 6 && length != 3 + 8)) return false;
  for (std::size_t i = 3; i < length; ++i) {
    const char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

void RemoveStaleTemporaries(const std::filesystem::path& folder) {
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return;
  DIR* dir = ::fdopendir(dirFd);
  if (!dir) {
    ::close(dirFd);
    return;
  }
  const time_t now = ::time(nullptr);
  const uid_t me = ::geteuid();
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsOurTempName(entry->d_name)) continue;
    struct stat st {};
    if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_uid != me || now - st.st_mtime < kStaleAfterSeconds) continue;
    (void)::unlinkat(dirFd, entry->d_name, 0);
  }
  ::closedir(dir);
}

mode_t NewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

PendingFile::PendingFile(const std::filesystem::path& target, AtomicWriteOptions options)
    : target_(target), options_(options), final_(target) {
  struct stat st {};
  if (::stat(target.c_str(), &st) != 0) {
    if (errno != ENOENT) {
      status_ = Fail(errno);
      return;
    }
    // Missing, or a link whose target is missing: create the link's target.
    if (int error = FinalName(target, final_)) {
      status_ = Fail(error);
      return;
    }
    Stage(FolderOf(final_));
    return;
  }
  if (S_ISDIR(st.st_mode)) {
    status_ = Fail(EISDIR);
    return;
  }
  if (S_ISBLK(st.st_mode)) {
    status_ = Status::Error(target.string() + ": 不能写入块设备");
    return;
  }
  if (!S_ISREG(st.st_mode)) {
    // A terminal, /dev/null, a FIFO: there is nothing to replace. The path is
    // opened as given, so /proc/self/fd links reach the open file itself.
    mode_ = Mode::Direct;
    const bool wait = directTargetOpen() == DirectTargetOpen::Wait;
    destFd_ = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | (wait ? 0 : O_NONBLOCK));
    if (destFd_ < 0) {
      const int error = errno;
      status_ = error == ENXIO && S_ISFIFO(st.st_mode)
                    ? Status::Error(target.string() + ": 管道没有读取方，无法写入")
                    : Fail(error);
      return;
    }
    // A reader is there: the writes themselves may wait for it.
    if (!wait) ::fcntl(destFd_, F_SETFL, ::fcntl(destFd_, F_GETFL) & ~O_NONBLOCK);
    stageFd_ = ::memfd_create("tabulon-output", MFD_CLOEXEC);
    if (stageFd_ < 0) status_ = Fail(errno);
    return;
  }
  targetExists_ = true;
  targetMode_ = st.st_mode & 07777;
  targetUid_ = st.st_uid;
  targetGid_ = st.st_gid;
  struct stat finalSt {};
  if (FinalName(target, final_) != 0 || ::stat(final_.c_str(), &finalSt) != 0 ||
      finalSt.st_dev != st.st_dev || finalSt.st_ino != st.st_ino) {
    // A name that leads to the file only through the kernel (a /proc/self/fd
    // link to a deleted file): nothing to rename over, so write it in place.
    final_ = target;
    mode_ = Mode::InPlace;
  } else {
    const int error = Stage(FolderOf(final_));
    if (error != EACCES && error != EPERM) return;
    // The folder refuses new files, but the file itself may be writable.
    mode_ = Mode::InPlace;
    status_ = Status::Ok();
  }
  // In place: the one write that is not atomic. It is taken only when the folder
  // cannot hold a new file, since the user's changes would otherwise be lost;
  // the content is staged in memory, so a failure before Commit changes nothing.
  destFd_ = ::open(final_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (destFd_ < 0) {
    status_ = Fail(errno);
    return;
  }
  stageFd_ = ::memfd_create("tabulon-output", MFD_CLOEXEC);
  if (stageFd_ < 0) status_ = Fail(errno);
}

int PendingFile::Stage(const std::filesystem::path& folder) {
  RemoveStaleTemporaries(folder);
  // An unnamed file gets a name only once it is complete: a crash before that
  // leaves nothing behind. Naming it goes through /proc/self/fd.
  static const bool haveProc = ::access("/proc/self/fd", X_OK) == 0;
  int error = EOPNOTSUPP;
  if (haveProc) {
    stageFd_ = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (stageFd_ >= 0) return 0;
    error = errno;
  }
  if (error == EOPNOTSUPP || error == EISDIR || error == EINVAL) {
    // File systems without unnamed files: a named one, removed on failure.
    std::string name = (folder / ".tbXXXXXX").string();
    stageFd_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (stageFd_ >= 0) {
      stageName_ = std::move(name);
      return 0;
    }
    error = errno;
  }
  status_ = Fail(error);
  return error;
}

PendingFile::~PendingFile() {
  if (stageFd_ >= 0) ::close(stageFd_);
  if (destFd_ >= 0) ::close(destFd_);
  if (!committed_ && !stageName_.empty()) ::unlink(stageName_.c_str());
}

std::string PendingFile::path() const {
  if (!stageName_.empty()) return stageName_;
  return stageFd_ >= 0 ? ProcFdPath(stageFd_) : std::string();
}

Status PendingFile::CommitByRename() {
  // Keep the owner (root may replace anyone's file) and the permissions of the
  // file being replaced; new files get 0666 & ~umask.
  if (targetExists_ && ::geteuid() == 0) (void)::fchown(stageFd_, targetUid_, targetGid_);
  ::fchmod(stageFd_, targetExists_           ? targetMode_
                    : options_.newFileMode != 0 ? static_cast<mode_t>(options_.newFileMode)
                                                : NewFileMode());
  if (options_.durable && ::fsync(stageFd_) != 0) return Fail(errno);
  const std::filesystem::path folder = FolderOf(final_);
  if (stageName_.empty()) {
    // Name the finished file, then rename it over the target (a link cannot
    // replace an existing name).
    for (int attempt = 0;; ++attempt) {
      std::string name = (folder / ShortTempName()).string();
      if (::linkat(AT_FDCWD, ProcFdPath(stageFd_).c_str(), AT_FDCWD, name.c_str(),
                   AT_SYMLINK_FOLLOW) == 0) {
        stageName_ = std::move(name);
        break;
      }
      if (errno != EEXIST || attempt > 100) return Fail(errno);
    }
  }
  if (::rename(stageName_.c_str(), final_.c_str()) != 0) {
    const int error = errno;
    ::unlink(stageName_.c_str());
    stageName_.clear();
    return Fail(error);
  }
  stageName_.clear();
  if (!options_.durable) return Status::Ok();
  // The rename itself reaches the disk with the folder.
  int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return Status::Ok();
}

Status PendingFile::CommitByCopy() {
  if (mode_ == Mode::InPlace && ::ftruncate(destFd_, 0) != 0) return Fail(errno);
  char buffer[65536];
  off_t offset = 0;
  for (;;) {
    ssize_t n = ::pread(stageFd_, buffer, sizeof buffer, offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Fail(errno);
    }
    if (n == 0) break;
    if (!WriteAll(destFd_, std::string_view(buffer, static_cast<std::size_t>(n)))) return Fail(errno);
    offset += n;
  }
  if (mode_ == Mode::InPlace && ::fsync(destFd_) != 0) return Fail(errno);
  if (::close(destFd_) != 0) {
    destFd_ = -1;
    return Fail(errno);
  }
  destFd_ = -1;
  return Status::Ok();
}

bool PendingFile::Write(std::string_view data) const { return WriteAll(stageFd_, data); }

}  // namespace tabulon
