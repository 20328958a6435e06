/*
 * Windows versions of the helpers: the environment is read as wide text, writability is tested by
 * creating a file, the user folder comes from %APPDATA%, and the module path is read into a
 * growing buffer.
 */
#include <windows.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "core/fs/system_path_windows.h"
#include "core/settings/settings_place.h"
#include "core/text/wide_text_windows.h"

namespace tabulon::settings_place {

std::filesystem::path EnvPath(const char* name) {
  const std::wstring wide = WideFromUtf8(name);
  // With no buffer, the call returns the size including the terminating null, so a result of 0 or
  // 1 means the variable is unset or empty.
  const DWORD size = ::GetEnvironmentVariableW(wide.c_str(), nullptr, 0);
  if (size <= 1) return {};
  std::wstring value(size, L'\0');
  const DWORD length = ::GetEnvironmentVariableW(wide.c_str(), value.data(), size);
  // A length of at least size means the variable grew between the two calls.
  if (length == 0 || length >= size) return {};
  value.resize(length);
  return std::filesystem::path(value);
}

// Access rights on Windows live in ACLs, which a permission check cannot read
// reliably: the folder is asked to take a file that goes away when closed.
bool FolderIsWritable(const std::filesystem::path& folder) {
  // The process id in the name keeps two running copies from colliding, and CREATE_NEW fails on an
  // existing file, which reads as not writable.
  const std::wstring probe =
      (folder / (L".tabulon-write-test-" + std::to_wstring(::GetCurrentProcessId()))).wstring();
  HANDLE file = ::CreateFileW(SystemPath(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(file);
  return true;
}

// %APPDATA%\Tabulon.
std::filesystem::path UserSettingsDir() {
  std::filesystem::path base = EnvPath("APPDATA");
  if (base.empty() || !base.is_absolute()) base = std::filesystem::temp_directory_path();
  return base / L"Tabulon";
}

std::filesystem::path ExecutablePath() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return {};
    // A truncated name returns the full buffer size, so only a shorter length is complete. Buffer
    // sizes double from MAX_PATH, and the last size tried is 33280 characters.
    if (length < buffer.size()) {
      buffer.resize(length);
      return std::filesystem::path(buffer);
    }
    if (buffer.size() >= 32768) return {};
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace tabulon::settings_place
