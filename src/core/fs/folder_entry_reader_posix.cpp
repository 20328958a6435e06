#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

#include "core/fs/folder_entry_reader.h"

namespace tabulon {

namespace {

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

EntryType TypeOf(unsigned char type) {
  switch (type) {
    case DT_DIR: return EntryType::kFolder;
    case DT_REG: return EntryType::kFile;
    case DT_LNK: return EntryType::kLink;
    case DT_UNKNOWN: return EntryType::kUnknown;
    default: return EntryType::kOther;
  }
}

}  // namespace

struct FolderEntryReader::State {
  DIR* dir = nullptr;
  ~State() {
    if (dir) ::closedir(dir);
  }
};

FolderEntryReader::FolderEntryReader() = default;
FolderEntryReader::~FolderEntryReader() = default;

bool FolderEntryReader::Open(const std::string& folder) {
  state_ = std::make_unique<State>();
  error_ = 0;
  // opendir opens with O_DIRECTORY and O_NONBLOCK: a pipe fails at once.
  state_->dir = ::opendir(folder.c_str());
  if (!state_->dir) {
    error_ = errno;
    return false;
  }
  struct stat st {};
  if (::fstat(::dirfd(state_->dir), &st) != 0) {
    error_ = errno;
    return false;
  }
  id_ = FolderId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
  return true;
}

bool FolderEntryReader::Next(std::string& name, EntryType& type) {
  if (!state_ || !state_->dir) return false;
  for (;;) {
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

bool FollowPath(const std::string& path, EntryType& type, int& error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    error = errno;
    return false;
  }
  type = S_ISDIR(st.st_mode) ? EntryType::kFolder
         : S_ISREG(st.st_mode) ? EntryType::kFile
                               : EntryType::kOther;
  return true;
}

bool IsLinkPath(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

}  // namespace tabulon
