#pragma once
// Files are replaced, not rewritten: the new content goes to a temporary file
// beside the target, is flushed to disk, then renamed over it. A crash, a full
// disk or a second copy of the program never leaves a half-written file.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/status.h"

namespace tabulon {

// Writes content to path atomically. On failure the target is untouched and no
// temporary file is left behind; the message names the file and the reason.
Status WriteFileAtomically(const std::filesystem::path& path, std::string_view content);

// Reads a whole file. Missing or unreadable: false.
bool ReadWholeFile(const std::filesystem::path& path, std::string& content);

// Text of errno for messages (thread-safe, UTF-8).
std::string ErrnoText(int error);

}  // namespace tabulon
