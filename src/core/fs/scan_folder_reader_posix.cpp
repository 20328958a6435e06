#include "core/fs/scan_folder_reader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/scan/natural_order.h"

namespace tabulon {
namespace {

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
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

ScanEntryKind KindOf(int folderFd, const dirent* ent) {
  switch (ent->d_type) {
    case DT_DIR: return ScanEntryKind::Folder;
    case DT_REG: return ScanEntryKind::RegularFile;
    case DT_LNK:
    case DT_UNKNOWN: break;
    default: return ScanEntryKind::Other;
  }
  struct stat st {};
  if (::fstatat(folderFd, ent->d_name, &st, 0) != 0) {
    if (errno == ENOENT) return ScanEntryKind::Missing;
    return errno == ELOOP ? ScanEntryKind::LinkLoop : ScanEntryKind::Unreadable;
  }
  if (S_ISDIR(st.st_mode)) return ScanEntryKind::Folder;
  return S_ISREG(st.st_mode) ? ScanEntryKind::RegularFile : ScanEntryKind::Other;
}

}  // namespace

ScanFolder::~ScanFolder() { ::closedir(static_cast<DIR*>(dir_)); }

int ScanFolder::fd() const { return ::dirfd(static_cast<DIR*>(dir_)); }

ScanListing ScanFolderReader::Read(const ScanFolder* parent, const std::string& name,
                                 bool keepOpen) {
  ScanListing out;
  // O_NONBLOCK: a pipe that replaced the folder fails at once instead of blocking.
  const int fd = ::openat(parent ? parent->fd() : AT_FDCWD, name.c_str(),
                          O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    out.error = errno;
    return out;
  }
  DIR* dir = ::fdopendir(fd);
  if (!dir) {
    out.error = errno;
    ::close(fd);
    return out;
  }
  auto folder = std::shared_ptr<ScanFolder>(new ScanFolder(dir));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    out.error = errno;
    return out;
  }
  out.id = ScanFolderId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  struct statfs fs {};
  if (::fstatfs(fd, &fs) == 0 && IsPseudoFileSystem(fs.f_type)) {
    out.pseudo = true;
    return out;
  }
  for (;;) {
    errno = 0;
    const dirent* ent = ::readdir(dir);
    if (!ent) {
      out.readError = errno != 0;  // keep what was read
      break;
    }
    if (IsDotOrDotDot(ent->d_name)) continue;
    out.entries.push_back(ScanEntry{ent->d_name, KindOf(fd, ent)});
  }
  // A folder deleted while it was listed reads as empty: its last link gone
  // tells it from a folder that was empty.
  struct stat after {};
  if (st.st_nlink > 0 && ::fstat(fd, &after) == 0 && after.st_nlink == 0) out.readError = true;
  std::sort(out.entries.begin(), out.entries.end(),
            [](const ScanEntry& a, const ScanEntry& b) { return NaturalLess(a.name, b.name); });
  if (keepOpen) out.folder = std::move(folder);
  return out;
}

std::vector<ScanFolderId> ScanFolderReader::Ancestors(const std::string& path) {
  std::vector<ScanFolderId> out;
  int fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  ScanFolderId last;
  bool haveLast = false;
  // O_PATH: folders the user may pass through but not list count as well.
  // Each step goes to the parent through "..", which the root names itself.
  for (int steps = 0; fd >= 0 && steps < 4096; ++steps) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) break;
    ScanFolderId id{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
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
