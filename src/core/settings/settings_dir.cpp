#include "core/settings/settings_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace tabulon {

std::filesystem::path SettingsDir(const std::filesystem::path& executableDir) {
  return SettingsDir(executableDir, DefaultInstallLayout());
}

std::filesystem::path SettingsDir(const std::filesystem::path& executableDir,
                                  const InstallLayout& layout) {
  if (const char* dir = std::getenv("TABULON_CONFIG_DIR"); dir && *dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
  }
  // An installed copy never writes beside itself, even when run by root, who may
  // write to /usr/bin.
  if (!executableDir.empty() && ::access(executableDir.c_str(), W_OK) == 0 &&
      !IsInstalledCopy(executableDir, layout))
    return executableDir;

  std::filesystem::path base;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".config";
  } else {
    base = std::filesystem::temp_directory_path();
  }
  std::filesystem::path dir = base / "tabulon";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

std::filesystem::path ExecutableDir() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

}  // namespace tabulon
