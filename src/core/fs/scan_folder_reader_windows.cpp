// The folder scan on Windows. No folder is kept open: a listing never carries a
// ScanFolder, so every file is measured by its path. Listing goes through the
// browse listing's reader; a folder's identity is its volume serial number and
// file index.
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "core/fs/folder_entry_reader.h"
#include "core/fs/path_text.h"
#include "core/fs/scan_folder_reader.h"
#include "core/fs/system_path_windows.h"
#include "core/scan/natural_order.h"
#include "core/scan/scan_paths.h"

namespace tabulon {
namespace {

ScanEntryKind KindOfFollowed(EntryType type) {
  switch (type) {
    case EntryType::kFolder: return ScanEntryKind::Folder;
    case EntryType::kFile: return ScanEntryKind::RegularFile;
    default: return ScanEntryKind::Other;
  }
}

ScanEntryKind KindOf(const std::string& folder, const std::string& name, EntryType type) {
  if (type != EntryType::kLink && type != EntryType::kUnknown) return KindOfFollowed(type);
  EntryType followed = EntryType::kOther;
  int error = 0;
  if (FollowPath(JoinPath(folder, name), followed, error)) return KindOfFollowed(followed);
  if (error == ENOENT || error == ENOTDIR) return ScanEntryKind::Missing;
  return error == ELOOP ? ScanEntryKind::LinkLoop : ScanEntryKind::Unreadable;
}

// The identity of the folder at path (links followed); false when it cannot be opened.
bool FolderIdOf(const std::filesystem::path& path, ScanFolderId& id) {
  HANDLE handle = ::CreateFileW(SystemPath(path).c_str(), FILE_READ_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = ::GetFileInformationByHandle(handle, &info) != 0;
  ::CloseHandle(handle);
  if (!known) return false;
  id = ScanFolderId{info.dwVolumeSerialNumber,
                    (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
  return true;
}

}  // namespace

ScanFolder::~ScanFolder() = default;

// Never reached: no listing here carries a folder.
int ScanFolder::fd() const { return -1; }

ScanListing ScanFolderReader::Read(const ScanFolder* parent, const std::string& name, bool) {
  ScanListing out;
  // Without kept folders the walk always passes the whole path.
  if (parent) {
    out.error = EBADF;
    return out;
  }
  FolderEntryReader reader;
  if (!reader.Open(name)) {
    out.error = reader.error();
    return out;
  }
  out.id = ScanFolderId{reader.id().volume, reader.id().index};
  std::string entryName;
  EntryType type = EntryType::kUnknown;
  while (reader.Next(entryName, type)) {
    out.entries.push_back(ScanEntry{entryName, KindOf(name, entryName, type)});
  }
  out.readError = reader.error() != 0;  // keep what was read
  std::sort(out.entries.begin(), out.entries.end(),
            [](const ScanEntry& a, const ScanEntry& b) { return NaturalLess(a.name, b.name); });
  return out;
}

std::vector<ScanFolderId> ScanFolderReader::Ancestors(const std::string& path) {
  std::vector<ScanFolderId> out;
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::absolute(PathFromText(path), ec);
  if (ec) return out;
  folder = folder.lexically_normal();
  for (int steps = 0; steps < 4096; ++steps) {
    std::filesystem::path up = folder.parent_path();
    if (up.empty() || up == folder) break;
    folder = up;
    ScanFolderId id;
    if (FolderIdOf(folder, id)) out.push_back(id);
  }
  return out;
}

}  // namespace tabulon
