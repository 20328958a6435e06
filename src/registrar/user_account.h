#pragma once
// What the system knows of the user and of a program file, beyond the
// environment ambrel is given.

#include <filesystem>
#include <string>

namespace tabulon::registrar {

// The home folder in the user account's entry; empty when it has none that is absolute.
std::filesystem::path AccountHomeFolder();

// Whether the user may run the file at path.
bool IsExecutableFile(const std::string& path);

}  // namespace tabulon::registrar
