#pragma once
// A folder scan's listing of one folder, whole: opened relative to its parent's
// open folder where folders are kept open (POSIX systems), its identity, its
// entries with links followed, in natural name order. Everything above works on
// these results only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/fs/folder_entry_reader.h"

namespace tabulon {

// An open folder. Files and subfolders are opened relative to it, so their
// paths are not looked up again component by component.
class ScanFolder {
 public:
  ScanFolder(const ScanFolder&) = delete;
  ScanFolder& operator=(const ScanFolder&) = delete;
  int fd() const { return reader_.fd(); }

 private:
  friend struct ScanFolderReader;
  ScanFolder() = default;
  FolderEntryReader reader_;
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
  FolderId id;
  std::shared_ptr<const ScanFolder> folder;  // kept when asked for and listed
  std::vector<ScanEntry> entries;          // in natural name order
};

struct ScanFolderReader {
  // Opens name inside parent (or the path itself when parent is null) as a
  // folder and lists it. keepOpen keeps the folder open in the listing's folder
  // where the system lets files be opened relative to it.
  static ScanListing Read(const ScanFolder* parent, const std::string& name, bool keepOpen);
};

}  // namespace tabulon
