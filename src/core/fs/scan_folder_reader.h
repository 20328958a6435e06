#pragma once
// The system calls of a folder scan, in one place: opening a folder (relative
// to its parent's open descriptor), telling what it is, listing it, and the
// type of each entry with links followed. Everything above works on these
// results only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tabulon {

// An open folder. Files and subfolders are opened relative to it, so their
// paths are not looked up again component by component.
class ScanFolder {
 public:
  ~ScanFolder();
  ScanFolder(const ScanFolder&) = delete;
  ScanFolder& operator=(const ScanFolder&) = delete;
  int fd() const;

 private:
  friend struct ScanFolderReader;
  explicit ScanFolder(void* dir) : dir_(dir) {}
  void* dir_;  // DIR*
};

struct ScanFolderId {
  std::uint64_t dev = 0;
  std::uint64_t ino = 0;
  bool operator==(const ScanFolderId&) const = default;
};

struct ScanFolderIdHash {
  std::size_t operator()(const ScanFolderId& id) const {
    return static_cast<std::size_t>(id.ino * 0x9E3779B97F4A7C15ull ^ id.dev);
  }
};

enum class ScanEntryKind : std::uint8_t {
  Folder,
  RegularFile,
  Other,      // pipe, socket, device
  Missing,    // a dangling link
  LinkLoop,   // links that lead into each other
  Unreadable  // the link could not be followed for another reason
};

struct ScanEntry {
  std::string name;
  ScanEntryKind kind = ScanEntryKind::Other;
};

struct ScanListing {
  int error = 0;            // errno when the folder could not be opened; nothing else is set
  bool pseudo = false;      // a pseudo file system (proc, sysfs...): not listed
  bool readError = false;   // the listing broke off or the folder was deleted meanwhile;
                            // entries holds what was read
  ScanFolderId id;
  std::shared_ptr<const ScanFolder> folder;  // kept when asked for and listed
  std::vector<ScanEntry> entries;          // in natural name order
};

struct ScanFolderReader {
  // Opens name inside parent (or the path itself when parent is null) as a
  // folder and lists it. keepOpen keeps the folder open in the listing's folder.
  static ScanListing Read(const ScanFolder* parent, const std::string& name, bool keepOpen);
  // The folders that contain path, from its parent up to the root of the file
  // system. A folder reached again through them would walk the tree again.
  static std::vector<ScanFolderId> Ancestors(const std::string& path);
};

}  // namespace tabulon
