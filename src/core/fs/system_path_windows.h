#pragma once
// The one place where the Windows version of Tabulon turns a path into the text
// the Windows API is handed. Paths of 248 characters and more (the most a new
// folder may have without it) get the extended form, which has no length limit:
// "\\?\C:\..." for a drive path and "\\?\UNC\server\share\..." for a share. That
// form is taken literally by the system, so the path is made absolute and
// normalised first ("/" becomes "\", "." and ".." are resolved).

#include <filesystem>
#include <string>
#include <string_view>

namespace tabulon {

std::wstring SystemPath(const std::wstring& path);
std::wstring SystemPath(const std::filesystem::path& path);
// From the core's UTF-8 path text.
std::wstring SystemPathFromText(std::string_view text);

}  // namespace tabulon
