#include "core/scan/folder_walker.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "core/scan/natural_order.h"
#include "core/scan/scan_paths.h"

namespace tabulon {
namespace {

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

}  // namespace

FolderWalker::FolderWalker(WalkOptions options) : options_(std::move(options)) {}

WalkResult FolderWalker::Walk(const FileCallback& onFile, const std::atomic<bool>* cancel,
                              std::atomic<std::size_t>* filesSeen) {
  result_ = WalkResult{};
  onFile_ = &onFile;
  cancel_ = cancel;
  filesSeenOut_ = filesSeen;
  walking_.clear();

  std::string root = NormalizeScanRoot(options_.root);
  rootPrefix_ = ScanRootPrefix(root);
  std::vector<Entry> entries;
  FolderId id{};
  if (!ListFolder(root, entries, id)) {
    result_.rootReadable = false;
    result_.rootError = errno;
    return result_;
  }
  walking_.push_back(id);
  WalkFolder(root, entries);
  walking_.clear();
  return result_;
}

bool FolderWalker::ListFolder(const std::string& folder, std::vector<Entry>& entries,
                              FolderId& id) {
  entries.clear();
  // opendir opens with O_DIRECTORY and O_NONBLOCK: a pipe fails at once.
  DirHandle dir(::opendir(folder.c_str()));
  if (!dir) return false;
  struct stat st {};
  if (::fstat(::dirfd(dir.get()), &st) != 0) return false;
  id = FolderId{st.st_dev, st.st_ino};
  // A folder that leads back into the walk is neither listed nor counted.
  if (IsBeingWalked(id)) return true;

  for (;;) {
    errno = 0;
    const dirent* ent = ::readdir(dir.get());
    if (!ent) {
      if (errno != 0) ++result_.unreadableFolders;  // keep what was read
      break;
    }
    if (IsDotOrDotDot(ent->d_name)) continue;
    entries.push_back(Entry{ent->d_name, ent->d_type});
  }
  std::sort(entries.begin(), entries.end(),
            [](const Entry& a, const Entry& b) { return NaturalLess(a.name, b.name); });
  return true;
}

void FolderWalker::WalkFolder(const std::string& folder, std::vector<Entry>& entries) {
  const std::string label = FolderLabel(folder, rootPrefix_);
  std::vector<Entry> children;
  for (const Entry& entry : entries) {
    if (Cancelled()) {
      result_.cancelled = true;
      return;
    }
    std::string path = JoinPath(folder, entry.name);
    bool isFolder = entry.type == DT_DIR;
    bool isRegular = entry.type == DT_REG;
    if (entry.type == DT_LNK || entry.type == DT_UNKNOWN) {
      struct stat st {};
      if (::stat(path.c_str(), &st) == 0) {
        isFolder = S_ISDIR(st.st_mode);
        isRegular = S_ISREG(st.st_mode);
      } else if (errno != ENOENT && options_.subfolders) {
        // A link that cannot be followed for another reason than a missing
        // target (a loop, a file in the middle of its path, no permission) may
        // well lead to a folder: reported, not passed off as a complete scan.
        ++result_.unreadableFolders;
        continue;
      }
    }

    if (isFolder) {
      if (!options_.subfolders) continue;
      FolderId id{};
      if (!ListFolder(path, children, id)) {
        ++result_.unreadableFolders;
        continue;
      }
      if (IsBeingWalked(id)) continue;
      walking_.push_back(id);
      WalkFolder(path, children);
      walking_.pop_back();
      if (result_.cancelled) return;
      continue;
    }

    CountFile();
    // Pipes, sockets, devices and dangling links are never opened.
    if (!isRegular) continue;
    (*onFile_)(WalkedFile{label, folder, entry.name, std::move(path)});
  }
}

bool FolderWalker::IsBeingWalked(const FolderId& id) const {
  return std::any_of(walking_.begin(), walking_.end(), [&](const FolderId& w) {
    return w.dev == id.dev && w.ino == id.ino;
  });
}

bool FolderWalker::Cancelled() const {
  return cancel_ && cancel_->load(std::memory_order_relaxed);
}

void FolderWalker::CountFile() {
  ++result_.filesSeen;
  if (filesSeenOut_) filesSeenOut_->store(result_.filesSeen, std::memory_order_relaxed);
}

}  // namespace tabulon
