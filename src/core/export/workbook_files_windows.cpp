#include <io.h>
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "core/export/workbook_files.h"
#include "core/fs/system_path_windows.h"
#include "core/text/wide_text_windows.h"

namespace tabulon {

namespace {

// The 8.3 form of an existing path; empty where the volume keeps no short names.
std::wstring ShortPath(const std::wstring& path) {
  const std::wstring system = SystemPath(path);
  const DWORD size = ::GetShortPathNameW(system.c_str(), nullptr, 0);
  if (size == 0) return {};
  std::wstring out(size, L'\0');
  const DWORD length = ::GetShortPathNameW(system.c_str(), out.data(), size);
  if (length == 0 || length >= size) return {};
  out.resize(length);
  // The extended prefix SystemPath may have put before it.
  if (out.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + out.substr(8);
  if (out.rfind(L"\\\\?\\", 0) == 0) return out.substr(4);
  return out;
}

// text in the ANSI code page, or nothing when a character has no place in it.
std::string AnsiText(const std::wstring& text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  BOOL lost = FALSE;
  const int size = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), length,
                                         nullptr, 0, nullptr, &lost);
  if (size <= 0 || lost) return {};
  std::string out(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), length, out.data(), size,
                        nullptr, &lost);
  return lost ? std::string() : out;
}

// The narrow name that opens path, in full or in its short form; empty when
// there is none.
std::string NarrowName(const std::wstring& path) {
  if (path.size() < MAX_PATH) {
    if (std::string ansi = AnsiText(path); !ansi.empty()) return ansi;
  }
  const std::wstring shorter = ShortPath(path);
  return shorter.size() < MAX_PATH ? AnsiText(shorter) : std::string();
}

std::wstring TempFolder() {
  wchar_t buffer[MAX_PATH + 1] = {};
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, buffer);
  if (length == 0 || length > MAX_PATH) return {};
  std::wstring folder(buffer, length);
  while (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();
  return folder;
}

}  // namespace

WorkbookFile::WorkbookFile(const PendingFile& stage) {
  name_ = NarrowName(WideFromUtf8(stage.path()));
  if (!name_.empty()) return;
  // A file of an ASCII name in a temporary folder the library can open.
  static std::atomic<unsigned> counter{0};
  const std::string folder = WorkbookTempFolder();
  if (folder.empty()) return;
  name_ = folder + "\\tabulon-" + std::to_string(::GetCurrentProcessId()) + "-" +
          std::to_string(counter.fetch_add(1)) + ".xlsx";
  // The folder's narrow name read back as the library will read it.
  const int size = ::MultiByteToWideChar(CP_ACP, 0, name_.data(), static_cast<int>(name_.size()),
                                         nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, name_.data(), static_cast<int>(name_.size()), wide.data(),
                        size);
  separate_ = Utf8FromWide(wide);
}

WorkbookFile::~WorkbookFile() {
  if (!separate_.empty()) ::DeleteFileW(SystemPathFromText(separate_).c_str());
}

Status WorkbookFile::Finish(const PendingFile& stage) {
  if (separate_.empty()) return Status::Ok();
  ReadResult written = ReadWholeFile(std::filesystem::path(WideFromUtf8(separate_)));
  if (!written) return Status::Error(written.error().message);
  if (::_lseeki64(stage.fd(), 0, SEEK_SET) < 0 || !stage.Write(written.value()))
    return Status::Error(ErrnoText(errno));
  return Status::Ok();
}

std::string WorkbookTempFolder() {
  // A user name outside the code page (a Chinese name on a Western system) makes
  // the usual name unusable; the short one is ASCII.
  return NarrowName(TempFolder());
}

}  // namespace tabulon
