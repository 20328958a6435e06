/*
 * Settings-folder helpers for POSIX systems: an environment lookup, a write check through access,
 * an XDG-style user folder and the executable path read from /proc.
 */
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "core/settings/settings_place.h"

namespace tabulon::settings_place {

std::filesystem::path EnvPath(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? std::filesystem::path(value) : std::filesystem::path();
}

bool FolderIsWritable(const std::filesystem::path& folder) {
  return ::access(folder.c_str(), W_OK) == 0;
}

// $XDG_CONFIG_HOME/tabulon, by default ~/.config/tabulon.
std::filesystem::path UserSettingsDir() {
  std::filesystem::path base;
  // XDG_CONFIG_HOME counts only when it is absolute, that is, when it starts with "/". Without it
  // or HOME, the temp folder is used instead.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".config";
  } else {
    base = std::filesystem::temp_directory_path();
  }
  return base / "tabulon";
}

std::filesystem::path ExecutablePath() {
  std::error_code ec;
  // Where /proc/self/exe cannot be read, the error turns into an empty path.
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe;
}

}  // namespace tabulon::settings_place
