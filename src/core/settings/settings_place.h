#pragma once
// The platform's part of choosing the settings folder (settings_dir.cpp).

#include <filesystem>

namespace tabulon::settings_place {

// An environment variable as a path; empty when unset or empty.
std::filesystem::path EnvPath(const char* name);

// True when this user may create files in folder.
bool FolderIsWritable(const std::filesystem::path& folder);

// The per-user folder for settings of an installed copy (not created here).
std::filesystem::path UserSettingsDir();

// The running executable's full path, empty when unknown.
std::filesystem::path ExecutablePath();

}  // namespace tabulon::settings_place
