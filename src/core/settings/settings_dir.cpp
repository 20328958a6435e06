/*
 * Chooses the settings folder in a fixed order: the environment override first, then the
 * executable's own folder, then the per-user folder. The settings_place functions supply the
 * platform-specific parts of each check.
 */
#include "core/settings/settings_dir.h"

#include <system_error>

#include "core/settings/settings_place.h"

namespace tabulon {

std::filesystem::path SettingsDir(const std::filesystem::path& executableDir) {
  return SettingsDir(executableDir, DefaultInstallLayout());
}

std::filesystem::path SettingsDir(const std::filesystem::path& executableDir,
                                  const InstallLayout& layout) {
  // Creation errors are ignored, and the override path is returned even if it could not be
  // created.
  if (std::filesystem::path dir = settings_place::EnvPath("TABULON_CONFIG_DIR"); !dir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
  }
  // An installed copy never writes beside itself, even when run by root, who may
  // write to /usr/bin.
  if (!executableDir.empty() && settings_place::FolderIsWritable(executableDir) &&
      !IsInstalledCopy(executableDir, layout))
    return executableDir;

  // The per-user folder is created here; errors are ignored and the path is returned anyway.
  std::filesystem::path dir = settings_place::UserSettingsDir();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

std::filesystem::path ExecutableDir() {
  std::filesystem::path exe = settings_place::ExecutablePath();
  return exe.empty() ? exe : exe.parent_path();
}

}  // namespace tabulon
