#include "core/scan/folder_walker.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "core/scan/natural_order.h"
#include "core/scan/scan_paths.h"

namespace tabulon {
namespace {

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
  int error = 0;
  if (!ListFolder(root, entries, id, error)) {
    result_.rootReadable = false;
    result_.rootError = error;
    return result_;
  }
  walking_.push_back(id);
  WalkFolder(root, entries);
  walking_.clear();
  return result_;
}

bool FolderWalker::ListFolder(const std::string& folder, std::vector<Entry>& entries,
                              FolderId& id, int& error) {
  entries.clear();
  FolderReader reader;
  if (!reader.Open(folder)) {
    error = reader.error();
    return false;
  }
  id = reader.id();
  // A folder that leads back into the walk is neither listed nor counted.
  if (IsBeingWalked(id)) return true;

  Entry entry;
  while (reader.Next(entry.name, entry.type)) entries.push_back(entry);
  if (reader.error() != 0) ++result_.unreadableFolders;  // keep what was read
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
    bool isFolder = entry.type == EntryType::kFolder;
    bool isRegular = entry.type == EntryType::kFile;
    if (entry.type == EntryType::kLink || entry.type == EntryType::kUnknown) {
      EntryType followed = EntryType::kOther;
      int error = 0;
      if (FollowPath(path, followed, error)) {
        isFolder = followed == EntryType::kFolder;
        isRegular = followed == EntryType::kFile;
      } else if (error != ENOENT && options_.subfolders) {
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
      int error = 0;
      if (!ListFolder(path, children, id, error)) {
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
    return w == id;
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
