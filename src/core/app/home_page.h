#pragma once
// The help menu's home page: the README that came with this copy of Tabulon.

#include <filesystem>

#include "core/app/install_layout.h"

namespace tabulon {

// <prefix>/<docDir>/README.md for an executable in <prefix>/<binDir>: the installed
// README, or the one the build copies into the same layout under the build folder.
// Empty when there is no such file (the command then opens nothing).
std::filesystem::path HomePagePath(const std::filesystem::path& executableDir,
                                   const InstallLayout& layout);

inline constexpr const char* kReadmeFileName = "README.md";

}  // namespace tabulon
