#include "core/scan/scan_folder_reader.h"

#include <algorithm>
#include <cerrno>

#include "core/scan/natural_order.h"

namespace tabulon {
namespace {

ScanEntryKind KindOfFollowed(EntryType type) {
  switch (type) {
    case EntryType::kFolder: return ScanEntryKind::Folder;
    case EntryType::kFile: return ScanEntryKind::RegularFile;
    default: return ScanEntryKind::Other;
  }
}

// The listed type where it tells; links and entries of unknown type followed.
ScanEntryKind KindOf(const FolderEntryReader& folder, const std::string& name, EntryType type) {
  if (type != EntryType::kLink && type != EntryType::kUnknown) return KindOfFollowed(type);
  EntryType followed = EntryType::kOther;
  int error = 0;
  if (folder.Follow(name, followed, error)) return KindOfFollowed(followed);
  if (error == ENOENT) return ScanEntryKind::Missing;
  return error == ELOOP ? ScanEntryKind::LinkLoop : ScanEntryKind::Unreadable;
}

}  // namespace

ScanListing ScanFolderReader::Read(const ScanFolder* parent, const std::string& name,
                                   bool keepOpen) {
  ScanListing out;
  auto folder = std::shared_ptr<ScanFolder>(new ScanFolder());
  FolderEntryReader& reader = folder->reader_;
  if (!(parent ? reader.OpenIn(parent->reader_, name) : reader.Open(name))) {
    out.error = reader.error();
    return out;
  }
  out.id = reader.id();
  if (reader.OnPseudoFileSystem()) {
    out.pseudo = true;
    return out;
  }
  std::string entryName;
  EntryType type = EntryType::kUnknown;
  while (reader.Next(entryName, type)) {
    out.entries.push_back(ScanEntry{entryName, KindOf(reader, entryName, type)});
  }
  // What was read is kept. A folder deleted while it was listed reads as
  // empty: its last link gone tells it from a folder that was empty.
  out.readError = reader.error() != 0 || reader.DeletedSinceOpen();
  std::sort(out.entries.begin(), out.entries.end(),
            [](const ScanEntry& a, const ScanEntry& b) { return NaturalLess(a.name, b.name); });
  if (keepOpen && folder->fd() >= 0) out.folder = std::move(folder);
  return out;
}

}  // namespace tabulon
