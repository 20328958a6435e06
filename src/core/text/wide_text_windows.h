#pragma once
// UTF-8 <-> UTF-16, and error codes, for the Windows version of Tabulon: the core keeps UTF-8 text,
// the Windows API takes UTF-16.

#include <string>
#include <string_view>

namespace tabulon {

// Invalid input becomes U+FFFD, never an empty or cut result.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

// The errno value closest to a Windows error code, for the messages the core
// builds from errno (EIO when none is close).
int ErrnoFromWindowsError(unsigned long code);

// Whether a folder on the way to path is a file: Windows says "path not found"
// where POSIX systems say "not a folder" (ENOTDIR).
bool PathPassesAFile(const std::wstring& path);

}  // namespace tabulon
