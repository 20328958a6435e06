#pragma once
// Where Config.dat and CustomInfo.dat live: TABULON_CONFIG_DIR when set; else the
// executable's folder when it is writable (portable use); else
// $XDG_CONFIG_HOME/tabulon (by default ~/.config/tabulon), created when needed.

#include <filesystem>

namespace tabulon {

std::filesystem::path SettingsDir(const std::filesystem::path& executableDir);

// The folder of the running executable (from /proc/self/exe), empty when unknown.
std::filesystem::path ExecutableDir();

inline constexpr const char* kConfigFileName = "Config.dat";
inline constexpr const char* kCustomerFileName = "CustomInfo.dat";

}  // namespace tabulon
