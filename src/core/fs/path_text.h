#pragma once
// Paths as the core's text and back. The core keeps paths in std::string: raw
// bytes on POSIX systems, UTF-8 on Windows, where std::filesystem::path holds
// UTF-16 and its narrow conversions would go through the ANSI code page.

#include <filesystem>
#include <string>
#include <string_view>

namespace tabulon {

// The path's text for messages, labels and the core's path strings.
std::string PathText(const std::filesystem::path& path);

// A path from the core's text.
std::filesystem::path PathFromText(std::string_view text);

// The longest path text the system takes, in bytes: PATH_MAX elsewhere; on
// Windows the extended form's 32767 UTF-16 units, each of up to 3 UTF-8 bytes.
std::size_t MaxPathTextSize();

// The platform's folder separator ('\\' on Windows, '/' elsewhere).
char PathSeparator();

// Whether c separates folders ('\\' and '/' on Windows, '/' elsewhere).
bool IsPathSeparator(char c);

// Length of the root at the start of path that trailing separators never shorten:
// "/" elsewhere; "C:\\", "C:", "\\\\?\\C:\\" or "\\" on Windows (a share's
// trailing separators go: "\\\\server\\share\\" is "\\\\server\\share");
// 0 for a relative path.
std::size_t PathRootLength(std::string_view path);

// The last component of a path's text, after its root and after the last separator
// (either separator on Windows); empty for a root alone ("/", "C:\\"). Trailing
// separators are not part of it: "a/b/" gives "b".
std::string_view LastPathComponent(std::string_view path);

// folder + the platform's separator + name, without doubling a separator the
// folder already ends with ("/", or "\\" on Windows, which also takes "/").
std::string JoinPath(std::string_view folder, std::string_view name);

}  // namespace tabulon
