#include <windows.h>

#include "core/export/workbook_files.h"
#include "core/text/system_path_windows.h"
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

}  // namespace

std::string WorkbookFileName(const std::string& path) {
  const std::wstring wide = WideFromUtf8(path);
  if (wide.size() < MAX_PATH) return path;
  const std::wstring shorter = ShortPath(wide);
  return !shorter.empty() && shorter.size() < MAX_PATH ? Utf8FromWide(shorter) : path;
}

std::string WorkbookTempFolder() {
  wchar_t buffer[MAX_PATH + 1] = {};
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, buffer);
  if (length == 0 || length > MAX_PATH) return {};
  std::wstring folder(buffer, length);
  while (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();
  // A user name outside the code page (a Chinese name on a Western system) makes
  // the usual name unusable; the short one is ASCII.
  std::string ansi = AnsiText(folder);
  if (ansi.empty()) ansi = AnsiText(ShortPath(folder));
  return ansi;
}

}  // namespace tabulon
