/*
 * Lists a folder through a DIR stream opened with openat, so the same descriptor can open children
 * by name, follow entries, report the file system's type and recheck the folder's link count.
 * State owns the stream and the link count read at open. Open or OpenIn must succeed before Next
 * and the other queries see a folder, and each new open replaces the previous stream. FollowPath,
 * IsLinkPath and FolderAncestors work from paths alone.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>

#include "core/fs/folder_entry_reader.h"

namespace tabulon {

namespace {

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// DT_UNKNOWN comes from file systems that do not fill in the entry type; kUnknown leaves the
// caller to look the entry up itself.
EntryType TypeOf(unsigned char type) {
  switch (type) {
    case DT_DIR: return EntryType::kFolder;
    case DT_REG: return EntryType::kFile;
    case DT_LNK: return EntryType::kLink;
    case DT_UNKNOWN: return EntryType::kUnknown;
    default: return EntryType::kOther;
  }
}

// Takes the stat of the followed file, so a link never yields kLink here; devices, pipes and
// sockets all become kOther.
EntryType FollowedType(const struct stat& st) {
  return S_ISDIR(st.st_mode) ? EntryType::kFolder
         : S_ISREG(st.st_mode) ? EntryType::kFile
                               : EntryType::kOther;
}

// File systems that show the kernel's state, not files: walking them reads
// processes, devices and the whole machine again through their links.
bool IsPseudoFileSystem(long type) {
  switch (static_cast<unsigned long>(type)) {
    case 0x9fa0:      // proc
    case 0x62656572:  // sysfs
    case 0x1cd1:      // devpts
    case 0x27e0eb:    // cgroup
    case 0x63677270:  // cgroup2
    case 0x64626720:  // debugfs
    case 0x74726163:  // tracefs
    case 0x73636673:  // securityfs
    case 0xcafe4a11:  // bpf
    case 0x6165676c:  // pstore
    case 0x62656570:  // configfs
    case 0xf97cff8c:  // selinuxfs
    case 0xde5e81e4:  // efivarfs
    case 0x65735543:  // fusectl
    case 0x42494e4d:  // binfmt_misc
    case 0x19800202:  // mqueue
    case 0x6e736673:  // nsfs
      return true;
    default:
      return false;
  }
}

}  // namespace

struct FolderEntryReader::State {
  DIR* dir = nullptr;
  nlink_t links = 0;  // when opened
  ~State() {
    if (dir) ::closedir(dir);
  }
};

FolderEntryReader::FolderEntryReader() = default;
FolderEntryReader::~FolderEntryReader() = default;

bool FolderEntryReader::Open(const std::string& folder) { return OpenAt(AT_FDCWD, folder); }

bool FolderEntryReader::OpenIn(const FolderEntryReader& parent, const std::string& name) {
  const int parentFd = parent.fd();
  if (parentFd >= 0) return OpenAt(parentFd, name);
  // A new, empty State closes any folder this reader had open, so fd() reports -1 after the
  // refusal.
  state_ = std::make_unique<State>();
  error_ = EBADF;
  return false;
}

bool FolderEntryReader::OpenAt(int folderFd, const std::string& name) {
  state_ = std::make_unique<State>();
  error_ = 0;
  // O_NONBLOCK: a pipe that replaced the folder fails at once instead of blocking.
  const int fd = ::openat(folderFd, name.c_str(),
                          O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    error_ = errno;
    return false;
  }
  // On success the stream owns fd and ~State's closedir closes it; on failure fd is still ours to
  // close.
  state_->dir = ::fdopendir(fd);
  if (!state_->dir) {
    error_ = errno;
    ::close(fd);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    error_ = errno;
    return false;
  }
  id_ = FolderId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  state_->links = st.st_nlink;
  return true;
}

bool FolderEntryReader::Next(std::string& name, EntryType& type) {
  if (!state_ || !state_->dir) return false;
  for (;;) {
    // readdir returns null both at the end and on failure, and only a failure sets errno, so
    // clearing errno first leaves error_ at 0 after a normal end.
    errno = 0;
    const dirent* ent = ::readdir(state_->dir);
    if (!ent) {
      error_ = errno;
      return false;
    }
    if (IsDotOrDotDot(ent->d_name)) continue;
    name = ent->d_name;
    type = TypeOf(ent->d_type);
    return true;
  }
}

bool FolderEntryReader::Follow(const std::string& name, EntryType& type, int& error) const {
  struct stat st {};
  if (::fstatat(fd(), name.c_str(), &st, 0) != 0) {
    error = errno;
    return false;
  }
  type = FollowedType(st);
  return true;
}

bool FolderEntryReader::OnPseudoFileSystem() const {
  struct statfs fs {};
  return ::fstatfs(fd(), &fs) == 0 && IsPseudoFileSystem(fs.f_type);
}

bool FolderEntryReader::DeletedSinceOpen() const {
  struct stat now {};
  // A removed folder's link count drops to 0; a count of 0 already at open, or no folder open,
  // never reports deletion.
  return state_ && state_->links > 0 && ::fstat(fd(), &now) == 0 && now.st_nlink == 0;
}

int FolderEntryReader::fd() const { return state_ && state_->dir ? ::dirfd(state_->dir) : -1; }

bool FollowPath(const std::string& path, EntryType& type, int& error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    error = errno;
    return false;
  }
  type = FollowedType(st);
  return true;
}

bool IsLinkPath(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::vector<FolderId> FolderAncestors(const std::string& path) {
  std::vector<FolderId> out;
  // A path that cannot be opened as a folder leaves fd negative, so the loop never runs and the
  // result is empty.
  int fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  FolderId last;
  bool haveLast = false;
  // O_PATH: folders the user may pass through but not list count as well.
  // Each step goes to the parent through "..", which the root names itself.
  for (int steps = 0; fd >= 0 && steps < 4096; ++steps) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) break;
    const FolderId id{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
    // For /a/b: step 0 records b without storing it, step 1 stores a, step 2 stores the root, and
    // step 3 reopens the root, sees the same id and stops, giving [a, root]. The 4096-step cap
    // ends any walk that never repeats.
    if (haveLast && id == last) break;
    if (steps > 0) out.push_back(id);
    last = id;
    haveLast = true;
    const int up = ::openat(fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    ::close(fd);
    fd = up;
  }
  if (fd >= 0) ::close(fd);
  return out;
}

}  // namespace tabulon
