#pragma once
// Walking a folder for pictures: every entry except "." and "..", in natural
// name order, subfolders entered where they are met. Names and paths are raw
// bytes; nothing is lost for names that are not UTF-8.

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/scan/folder_reader.h"

namespace tabulon {

// One regular file (after following links) met by the walk.
struct WalkedFile {
  std::string folderLabel;  // the folder path without the scan's root prefix
  std::string folderPath;   // the folder the file is in
  std::string fileName;
  std::string path;         // folderPath and fileName joined
};

struct WalkOptions {
  std::string root;         // the folder as typed; trailing slashes are ignored
  bool subfolders = false;
};

struct WalkResult {
  bool rootReadable = true;
  int rootError = 0;                 // errno value when the root could not be listed
  std::size_t filesSeen = 0;         // entries that are not folders, of any kind
  std::size_t unreadableFolders = 0; // folders inside the tree that could not be listed
  bool cancelled = false;
};

class FolderWalker {
 public:
  using FileCallback = std::function<void(WalkedFile&&)>;

  explicit FolderWalker(WalkOptions options);

  // Calls onFile for every regular file in walk order. A set cancel flag ends the
  // walk before the next entry. filesSeen, when given, is kept up to date for
  // readers on other threads.
  WalkResult Walk(const FileCallback& onFile, const std::atomic<bool>* cancel = nullptr,
                  std::atomic<std::size_t>* filesSeen = nullptr);

 private:
  struct Entry {
    std::string name;
    EntryType type;
  };

  // Lists the folder into entries, sorted; false with error (an errno value)
  // when it cannot be opened. A read error after opening keeps what was read and counts the
  // folder as unreadable.
  bool ListFolder(const std::string& folder, std::vector<Entry>& entries, FolderId& id,
                  int& error);
  void WalkFolder(const std::string& folder, std::vector<Entry>& entries);
  bool IsBeingWalked(const FolderId& id) const;
  bool Cancelled() const;
  void CountFile();

  WalkOptions options_;
  std::string rootPrefix_;
  const FileCallback* onFile_ = nullptr;
  const std::atomic<bool>* cancel_ = nullptr;
  std::atomic<std::size_t>* filesSeenOut_ = nullptr;
  std::vector<FolderId> walking_;  // the folders from the root down to the current one
  WalkResult result_;
};

}  // namespace tabulon
