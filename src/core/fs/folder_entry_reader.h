#pragma once
// Listing one folder by path: the platform's part of browsing and of the
// Windows folder scan.
// Paths and names are the core's path text (raw bytes on POSIX systems, UTF-8
// on Windows).

#include <cstdint>
#include <memory>
#include <string>

namespace tabulon {

// What an entry is, as far as the listing tells without another call.
enum class EntryType { kUnknown, kFolder, kFile, kLink, kOther };

// A folder's identity on its volume, to notice a walk that leads back into itself.
struct FolderId {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  bool operator==(const FolderId&) const = default;
};

class FolderEntryReader {
 public:
  FolderEntryReader();
  ~FolderEntryReader();
  FolderEntryReader(const FolderEntryReader&) = delete;
  FolderEntryReader& operator=(const FolderEntryReader&) = delete;

  // Opens the folder for listing; false with error() set. Never waits on a pipe.
  bool Open(const std::string& folder);
  const FolderId& id() const { return id_; }
  // The next entry except "." and ".."; false at the end, with error() set
  // when a read failed (what was read before stays valid).
  bool Next(std::string& name, EntryType& type);
  // An errno value; 0 when nothing failed.
  int error() const { return error_; }

 private:
  struct State;
  std::unique_ptr<State> state_;
  FolderId id_;
  int error_ = 0;
};

// What path leads to with links followed: kFolder, kFile or kOther; false with
// error (an errno value) when it cannot be followed.
bool FollowPath(const std::string& path, EntryType& type, int& error);

// Whether path itself is a symbolic link (or another kind of redirection).
bool IsLinkPath(const std::string& path);

}  // namespace tabulon
