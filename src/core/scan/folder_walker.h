#pragma once
// Walking a folder for pictures: every entry except "." and "..", in natural
// name order, subfolders entered where they are met. Names and paths are raw
// bytes; nothing is lost for names that are not UTF-8.
//
// Every folder is entered at most once per scan (by device and inode), also
// when links reach it twice; folders that contain the scanned folder and
// pseudo file systems (proc, sysfs...) are never entered. Subfolders may be
// listed ahead on threads of their own, since on a network folder each listing
// is a round trip; what the walk hands on and its order do not depend on it.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/scan/scan_folder_reader.h"

namespace tabulon {

// One regular file (after following links) met by the walk.
struct WalkedFile {
  std::string folderLabel;  // the folder path without the scan's root prefix
  std::string folderPath;   // the folder the file is in
  std::string fileName;
  std::string path;         // folderPath and fileName joined
  // The open folder, to open fileName in; null when the file is opened by path.
  std::shared_ptr<const ScanFolder> folder;
};

struct WalkOptions {
  std::string root;         // the folder as typed; trailing slashes are ignored
  bool subfolders = false;
  unsigned listingThreads = 0;  // threads listing subfolders ahead; 0 = none
};

struct WalkResult {
  bool rootReadable = true;
  int rootError = 0;                 // errno when the root could not be listed
  std::size_t filesSeen = 0;         // entries that are not folders, of any kind
  std::size_t unreadableFolders = 0; // folders inside the tree that could not be listed
  std::size_t linkLoops = 0;         // links that lead into each other, never to a folder
  bool cancelled = false;
};

class FolderWalker {
 public:
  using FileCallback = std::function<void(WalkedFile&&)>;

  explicit FolderWalker(WalkOptions options);
  ~FolderWalker();

  // Calls onFile for every regular file in walk order. A set cancel flag ends the
  // walk before the next entry. filesSeen, when given, is kept up to date for
  // readers on other threads.
  WalkResult Walk(const FileCallback& onFile, const std::atomic<bool>* cancel = nullptr,
                  std::atomic<std::size_t>* filesSeen = nullptr);

 private:
  struct Node;
  class Lister;

  void WalkFolder(Node& node);
  bool Cancelled() const;
  void CountFile();

  WalkOptions options_;
  std::string rootPrefix_;
  const FileCallback* onFile_ = nullptr;
  const std::atomic<bool>* cancel_ = nullptr;
  std::atomic<std::size_t>* filesSeenOut_ = nullptr;
  std::unique_ptr<Lister> lister_;
  std::unordered_set<FolderId, FolderIdHash> entered_;  // and the root's ancestors
  WalkResult result_;
};

}  // namespace tabulon
