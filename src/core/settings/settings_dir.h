#pragma once
// Where Config.dat and CustomInfo.dat live: TABULON_CONFIG_DIR when set; else the
// executable's folder when it is writable and not an installed copy (portable use,
// a build folder); else the user's settings folder: %APPDATA%\Tabulon on Windows,
// $XDG_CONFIG_HOME/tabulon (by default ~/.config/tabulon) elsewhere,
// created when needed.

#include <filesystem>

#include "core/app/install_layout.h"

namespace tabulon {

std::filesystem::path SettingsDir(const std::filesystem::path& executableDir);
std::filesystem::path SettingsDir(const std::filesystem::path& executableDir,
                                  const InstallLayout& layout);

// The folder of the running executable (GetModuleFileNameW on Windows, /proc/self/exe elsewhere), empty when unknown.
std::filesystem::path ExecutableDir();

inline constexpr const char* kConfigFileName = "Config.dat";
inline constexpr const char* kCustomerFileName = "CustomInfo.dat";

}  // namespace tabulon
