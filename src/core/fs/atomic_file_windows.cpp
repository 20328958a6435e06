// Atomic replace on Windows: the content goes to a new file beside the target,
// which is flushed and then moved over the target (ReplaceFileW keeps the
// replaced file's attributes and security; MoveFileExW with write-through for a
// new file or where the file system cannot replace). A failure removes the
// staging file. A target in a folder that takes no new file is written in place
// from a staging file in the temporary folder.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <aclapi.h>

#include <memory>

#include <cerrno>
#include <cstring>
#include <string>

#include "core/fs/atomic_file.h"
#include "core/fs/system_error_windows.h"
#include "core/fs/system_path_windows.h"
#include "core/text/gb18030.h"
#include "core/text/wide_text_windows.h"

namespace tabulon {

std::string ErrnoText(int error) {
  char buffer[256] = {};
  if (::strerror_s(buffer, sizeof buffer, error) != 0 || buffer[0] == '\0')
    return std::string("error ") + std::to_string(error);
  // The C run-time's text is in the ANSI code page; these texts are ASCII.
  return ValidUtf8(buffer);
}

namespace {

bool WriteAll(int fd, std::string_view data) {
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    const unsigned chunk = left > (1u << 30) ? (1u << 30) : static_cast<unsigned>(left);
    const int n = ::_write(fd, p, chunk);
    if (n <= 0) return false;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
  std::filesystem::path dir = file.parent_path();
  return dir.empty() ? std::filesystem::path(L".") : dir;
}

// A short random name: a long target name leaves no room for a longer one.
std::wstring ShortTempName() {
  static const wchar_t kChars[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
  LARGE_INTEGER counter{};
  ::QueryPerformanceCounter(&counter);
  unsigned long long seed = static_cast<unsigned long long>(counter.QuadPart) ^
                            (static_cast<unsigned long long>(::GetCurrentProcessId()) << 32) ^
                            ::GetCurrentThreadId();
  std::wstring name = L".tb";
  for (int i = 0; i < 8; ++i) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    name += kChars[(seed >> 33) % (sizeof kChars / sizeof kChars[0] - 1)];
  }
  return name;
}

// A staging file a killed writer left between naming it and the move: our prefix
// and 8 letters and digits, a file (not a folder or a link) owned by this user,
// untouched for a minute (a live writer moves it within moments).
constexpr ULONGLONG kStaleAfter100ns = 60ull * 10'000'000ull;

bool IsOurTempName(const wchar_t* name) {
  if (std::wcsncmp(name, L".tb", 3) != 0 || std::wcslen(name) != 3 + 8) return false;
  for (const wchar_t* c = name + 3; *c; ++c)
    if (!((*c >= L'a' && *c <= L'z') || (*c >= L'A' && *c <= L'Z') || (*c >= L'0' && *c <= L'9')))
      return false;
  return true;
}

// The user this process runs as; empty when it cannot be read.
std::unique_ptr<BYTE[]> ProcessUserSid() {
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return nullptr;
  DWORD bytes = 0;
  ::GetTokenInformation(token, TokenUser, nullptr, 0, &bytes);
  auto info = std::make_unique<BYTE[]>(bytes ? bytes : 1);
  const bool got = bytes && ::GetTokenInformation(token, TokenUser, info.get(), bytes, &bytes);
  ::CloseHandle(token);
  return got ? std::move(info) : nullptr;
}

bool OwnedBy(const std::wstring& path, PSID user) {
  PSID owner = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                              nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
    return false;
  const bool same = owner && ::EqualSid(owner, user);
  ::LocalFree(descriptor);
  return same;
}

void RemoveStaleTemporaries(const std::filesystem::path& folder) {
  WIN32_FIND_DATAW found{};
  const std::wstring base = SystemPath(folder);
  const std::wstring folderPrefix = base.empty() || base.back() == L'\\' ? base : base + L'\\';
  HANDLE search = ::FindFirstFileExW((folderPrefix + L".tb*").c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return;
  const std::unique_ptr<BYTE[]> me = ProcessUserSid();
  FILETIME nowTime{};
  ::GetSystemTimeAsFileTime(&nowTime);
  const auto ticks = [](const FILETIME& t) {
    return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  do {
    if (!me || !IsOurTempName(found.cFileName)) continue;
    if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) continue;
    if (ticks(nowTime) < ticks(found.ftLastWriteTime) + kStaleAfter100ns) continue;
    const std::wstring path = folderPrefix + found.cFileName;
    if (!OwnedBy(path, reinterpret_cast<TOKEN_USER*>(me.get())->User.Sid)) continue;
    ::DeleteFileW(path.c_str());
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
}

// Opens a new staging file; a descriptor of the C run-time, -1 with errno.
int CreateStaging(const std::filesystem::path& folder, std::filesystem::path& name, DWORD flags) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = folder / ShortTempName();
    // Writers handed path() open the file a second time.
    HANDLE file = ::CreateFileW(SystemPath(name).c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL | flags, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      if (::GetLastError() == ERROR_FILE_EXISTS) continue;
      errno = ErrnoFromWindowsError(::GetLastError());
      return -1;
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), _O_BINARY | _O_RDWR);
    if (fd < 0) {
      ::CloseHandle(file);
      ::DeleteFileW(SystemPath(name).c_str());
      errno = EMFILE;
    }
    return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

PendingFile::PendingFile(const std::filesystem::path& target, AtomicWriteOptions options)
    : target_(target), options_(options), final_(target) {
  const DWORD attributes = ::GetFileAttributesW(SystemPath(target).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD code = ::GetLastError();
    if (code != ERROR_FILE_NOT_FOUND) {
      status_ = Fail(ErrnoFromWindowsError(code));
      return;
    }
    Stage(FolderOf(final_));
    return;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    status_ = Fail(EISDIR);
    return;
  }
  targetExists_ = true;
  const int error = Stage(FolderOf(final_));
  if (error != EACCES) return;
  // The folder refuses new files, but the file itself may be writable: stage in
  // the temporary folder and copy over the target on Commit.
  HANDLE dest = ::CreateFileW(SystemPath(target).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (dest == INVALID_HANDLE_VALUE) {
    status_ = Fail(ErrnoFromWindowsError(::GetLastError()));
    return;
  }
  destFd_ = ::_open_osfhandle(reinterpret_cast<intptr_t>(dest), _O_BINARY | _O_WRONLY);
  if (destFd_ < 0) {
    ::CloseHandle(dest);
    status_ = Fail(EMFILE);
    return;
  }
  mode_ = Mode::InPlace;
  status_ = Status::Ok();
  std::error_code ec;
  std::filesystem::path staged;
  stageFd_ = CreateStaging(std::filesystem::temp_directory_path(ec), staged,
                           FILE_FLAG_DELETE_ON_CLOSE);
  if (stageFd_ < 0) status_ = Fail(errno);
}

int PendingFile::Stage(const std::filesystem::path& folder) {
  RemoveStaleTemporaries(folder);
  std::filesystem::path name;
  stageFd_ = CreateStaging(folder, name, 0);
  if (stageFd_ < 0) {
    const int error = errno;
    status_ = Fail(error);
    return error;
  }
  stageName_ = Utf8FromWide(name.wstring());
  return 0;
}

PendingFile::~PendingFile() {
  if (stageFd_ >= 0) ::_close(stageFd_);
  if (destFd_ >= 0) ::_close(destFd_);
  if (!committed_ && !stageName_.empty()) ::DeleteFileW(SystemPathFromText(stageName_).c_str());
}

std::string PendingFile::path() const { return stageName_; }

Status PendingFile::CommitByRename() {
  if (options_.durable && ::_commit(stageFd_) != 0) return Fail(errno);
  // Closed first: a file cannot be moved while it is open without delete sharing.
  ::_close(stageFd_);
  stageFd_ = -1;
  const std::wstring staged = SystemPathFromText(stageName_);
  const std::wstring target = SystemPath(final_);
  bool moved = false;
  if (targetExists_) {
    moved = ::ReplaceFileW(target.c_str(), staged.c_str(), nullptr,
                           REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0;
  }
  if (!moved &&
      !::MoveFileExW(staged.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING |
                         (options_.durable ? MOVEFILE_WRITE_THROUGH : 0))) {
    const int error = ErrnoFromWindowsError(::GetLastError());
    ::DeleteFileW(staged.c_str());
    stageName_.clear();
    return Fail(error);
  }
  stageName_.clear();
  return Status::Ok();
}

Status PendingFile::CommitByCopy() {
  if (::_chsize_s(destFd_, 0) != 0) return Fail(errno);
  if (::_lseeki64(stageFd_, 0, SEEK_SET) < 0) return Fail(errno);
  char buffer[65536];
  for (;;) {
    const int n = ::_read(stageFd_, buffer, sizeof buffer);
    if (n < 0) return Fail(errno);
    if (n == 0) break;
    if (!WriteAll(destFd_, std::string_view(buffer, static_cast<std::size_t>(n))))
      return Fail(errno);
  }
  if (::_commit(destFd_) != 0) return Fail(errno);
  const int closed = ::_close(destFd_);
  destFd_ = -1;
  if (closed != 0) return Fail(errno);
  return Status::Ok();
}

bool PendingFile::Write(std::string_view data) const { return WriteAll(stageFd_, data); }

}  // namespace tabulon
