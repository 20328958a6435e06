#pragma once
// Windows error codes as the errno values the core's messages are built from,
// for the Windows version of Tabulon.

#include <string>

namespace tabulon {

// The errno value closest to a Windows error code (EIO when none is close).
int ErrnoFromWindowsError(unsigned long code);

// Whether a folder on the way to path is a file: Windows says "path not found"
// where POSIX systems say "not a folder" (ENOTDIR).
bool PathPassesAFile(const std::wstring& path);

}  // namespace tabulon
