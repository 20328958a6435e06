#pragma once
// Listing one folder entry by entry, by its path or (POSIX systems) by its name
// inside a folder that is open already: the platform's part of browsing and of
// the folder scan. Paths and names are the core's path text (raw bytes on POSIX
// systems, UTF-8 on Windows).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tabulon {

// What an entry is, as far as the listing tells without another call.
enum class EntryType { kUnknown, kFolder, kFile, kLink, kOther };

// A folder's identity on its volume, to notice a walk that leads back into itself.
struct FolderId {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  bool operator==(const FolderId&) const = default;
};

struct FolderIdHash {
  std::size_t operator()(const FolderId& id) const {
    return static_cast<std::size_t>(id.index * 0x9E3779B97F4A7C15ull ^ id.volume);
  }
};

class FolderEntryReader {
 public:
  FolderEntryReader();
  ~FolderEntryReader();
  FolderEntryReader(const FolderEntryReader&) = delete;
  FolderEntryReader& operator=(const FolderEntryReader&) = delete;

  // Opens the folder for listing; false with error() set. Never waits on a pipe.
  bool Open(const std::string& folder);
  // Opens the folder name inside the open folder parent, without looking its
  // path up again component by component. The Windows version of Tabulon keeps
  // no folder open (parent.fd() is -1 there) and refuses with EBADF.
  bool OpenIn(const FolderEntryReader& parent, const std::string& name);
  const FolderId& id() const { return id_; }
  // The next entry except "." and ".."; false at the end, with error() set
  // when a read failed (what was read before stays valid).
  bool Next(std::string& name, EntryType& type);
  // What the entry name of the open folder leads to with links followed:
  // kFolder, kFile or kOther; false with error (an errno value) when it cannot
  // be followed.
  bool Follow(const std::string& name, EntryType& type, int& error) const;
  // Whether the folder is on a pseudo file system (proc, sysfs...), which shows
  // the kernel's state, not files.
  bool OnPseudoFileSystem() const;
  // Whether the folder was deleted after it was opened: a deleted folder lists
  // as empty.
  bool DeletedSinceOpen() const;
  // The open folder's descriptor, for opening its files by name; -1 where no
  // folder is kept open (the Windows version of Tabulon).
  int fd() const;
  // An errno value; 0 when nothing failed.
  int error() const { return error_; }

 private:
  // Opens name relative to the open folder folderFd (POSIX systems).
  bool OpenAt(int folderFd, const std::string& name);

  struct State;
  std::unique_ptr<State> state_;
  FolderId id_;
  int error_ = 0;
};

// The folders that contain path, from its parent up to the root of the file
// system, as far as they can be looked at.
std::vector<FolderId> FolderAncestors(const std::string& path);

// What path leads to with links followed: kFolder, kFile or kOther; false with
// error (an errno value) when it cannot be followed.
bool FollowPath(const std::string& path, EntryType& type, int& error);

// Whether path itself is a symbolic link (or another kind of redirection).
bool IsLinkPath(const std::string& path);

}  // namespace tabulon
