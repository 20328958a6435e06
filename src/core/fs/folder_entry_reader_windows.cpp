// Listing with FindFirstFileExW: the basic information level (no short names) and
// large fetches, which cut round trips on network shares.
#include <windows.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "core/fs/folder_entry_reader.h"
#include "core/fs/path_text.h"
#include "core/fs/system_error_windows.h"
#include "core/fs/system_path_windows.h"
#include "core/text/wide_text_windows.h"

namespace tabulon {

namespace {

// Compares at most three characters and stops at the terminator, so a one-letter name is never
// read past its end.
bool IsDotOrDotDot(const wchar_t* name) {
  return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

// Only symlinks and mount points count as links; the find record carries the reparse tag in
// dwReserved0, and other reparse points fall through to folder or file.
EntryType TypeOf(const WIN32_FIND_DATAW& data) {
  if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
      (data.dwReserved0 == IO_REPARSE_TAG_SYMLINK ||
       data.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT))
    return EntryType::kLink;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return EntryType::kFolder;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DEVICE) return EntryType::kOther;
  return EntryType::kFile;
}

// Volume serial plus the 64-bit file index joined from its halves: high 1, low 2 gives
// 0x100000002.
FolderId IdOf(const BY_HANDLE_FILE_INFORMATION& info) {
  return FolderId{info.dwVolumeSerialNumber,
                  (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

// Opens what path leads to (links followed) for reading its attributes only.
HANDLE OpenForAttributes(const std::wstring& path) {
  // Backup semantics let a folder open; sharing every mode keeps files others hold open reachable.
  return ::CreateFileW(SystemPath(path).c_str(), FILE_READ_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

}  // namespace

struct FolderEntryReader::State {
  HANDLE find = INVALID_HANDLE_VALUE;
  WIN32_FIND_DATAW data{};
  // Open's FindFirstFileExW already fills data with the first entry, so Next hands that out before
  // calling FindNextFileW.
  bool pending = false;  // data holds an entry not yet handed out
  std::string folder;    // as opened, for following entries by path
  ~State() {
    if (find != INVALID_HANDLE_VALUE) ::FindClose(find);
  }
};

FolderEntryReader::FolderEntryReader() = default;
FolderEntryReader::~FolderEntryReader() = default;

// The folder is opened first for its attributes and id, which also tells a file from a folder;
// only then does the search start.
bool FolderEntryReader::Open(const std::string& folder) {
  state_ = std::make_unique<State>();
  error_ = 0;
  state_->folder = folder;
  const std::wstring wide = WideFromUtf8(folder);
  HANDLE handle = OpenForAttributes(wide);
  if (handle == INVALID_HANDLE_VALUE) {
    error_ = ErrnoFromWindowsError(::GetLastError());
    // ENOENT becomes ENOTDIR when PathPassesAFile holds for the path.
    if (error_ == ENOENT && PathPassesAFile(wide)) error_ = ENOTDIR;
    return false;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = ::GetFileInformationByHandle(handle, &info) != 0;
  ::CloseHandle(handle);
  if (!known) {
    error_ = EIO;
    return false;
  }
  if (!(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    error_ = ENOTDIR;
    return false;
  }
  id_ = IdOf(info);
  std::wstring pattern = wide;
  // "C:\data" becomes "C:\data\*"; "C:\" gains only "*".
  if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
  pattern += L'*';
  state_->find = ::FindFirstFileExW(SystemPath(pattern).c_str(), FindExInfoBasic, &state_->data,
                                    FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  // On the early success below, find stays invalid, so Next returns false at once with error_
  // still 0.
  if (state_->find == INVALID_HANDLE_VALUE) {
    const DWORD code = ::GetLastError();
    // A drive's root has no "." or "..": when empty, nothing matches.
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_NO_MORE_FILES) return true;
    error_ = ErrnoFromWindowsError(code);
    return false;
  }
  state_->pending = true;
  return true;
}

// Ends with false both at the list's end, with error_ unchanged, and on a failed fetch, with
// error_ set; dot entries are skipped by looping.
bool FolderEntryReader::Next(std::string& name, EntryType& type) {
  if (!state_ || state_->find == INVALID_HANDLE_VALUE) return false;
  for (;;) {
    if (!state_->pending) {
      if (!::FindNextFileW(state_->find, &state_->data)) {
        const DWORD code = ::GetLastError();
        if (code != ERROR_NO_MORE_FILES) error_ = ErrnoFromWindowsError(code);
        return false;
      }
    }
    state_->pending = false;
    if (IsDotOrDotDot(state_->data.cFileName)) continue;
    name = Utf8FromWide(state_->data.cFileName);
    type = TypeOf(state_->data);
    return true;
  }
}

// No folder is kept open here: every folder is opened by its path.
bool FolderEntryReader::OpenIn(const FolderEntryReader&, const std::string&) {
  // A fresh state drops any open search, so Next on this reader returns false.
  state_ = std::make_unique<State>();
  error_ = EBADF;
  return false;
}

// Before any Open the folder is empty, so name is joined to nothing and resolved from the current
// directory.
bool FolderEntryReader::Follow(const std::string& name, EntryType& type, int& error) const {
  return FollowPath(JoinPath(state_ ? state_->folder : std::string(), name), type, error);
}

// Windows shows no kernel state as folders of files.
bool FolderEntryReader::OnPseudoFileSystem() const { return false; }

// Not looked at on Windows: a listing the deletion broke off reports its read error.
bool FolderEntryReader::DeletedSinceOpen() const { return false; }

int FolderEntryReader::fd() const { return -1; }

// Links are followed by the open, so a dangling link fails here with the open's error; after
// folders, only disk files count as files, so pipes and character devices are kOther.
bool FollowPath(const std::string& path, EntryType& type, int& error) {
  HANDLE handle = OpenForAttributes(WideFromUtf8(path));
  if (handle == INVALID_HANDLE_VALUE) {
    error = ErrnoFromWindowsError(::GetLastError());
    return false;
  }
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = ::GetFileInformationByHandle(handle, &info) != 0;
  const DWORD kind = ::GetFileType(handle);
  ::CloseHandle(handle);
  if (!known) {
    error = EIO;
    return false;
  }
  type = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? EntryType::kFolder
         : kind == FILE_TYPE_DISK                           ? EntryType::kFile
                                                            : EntryType::kOther;
  return true;
}

// Any reparse point counts, wider than TypeOf's symlinks and mount points; a path whose attributes
// cannot be read is not a link.
bool IsLinkPath(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(SystemPathFromText(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

// Ids of the folders above path up to its root, not path itself: "C:\a\b" gives those of "C:\a"
// and "C:\", whose parent_path is itself, which stops the loop.
std::vector<FolderId> FolderAncestors(const std::string& path) {
  std::vector<FolderId> out;
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::absolute(PathFromText(path), ec);
  if (ec) return out;
  // Removes "." and ".." textually so each parent_path step drops one real component: "C:\a\..\b"
  // climbs from "C:\b".
  folder = folder.lexically_normal();
  for (int steps = 0; steps < 4096; ++steps) {
    std::filesystem::path up = folder.parent_path();
    if (up.empty() || up == folder) break;
    folder = up;
    HANDLE handle = OpenForAttributes(folder.native());
    if (handle == INVALID_HANDLE_VALUE) continue;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = ::GetFileInformationByHandle(handle, &info) != 0;
    ::CloseHandle(handle);
    if (known) out.push_back(IdOf(info));
  }
  return out;
}

}  // namespace tabulon
