#pragma once
// Files are replaced, not rewritten: the new content goes to a temporary file
// beside the target, is flushed to disk, then renamed over it. A crash, a full
// disk or a second copy of the program never leaves a half-written file.

#include <filesystem>
#include <string>
#include <string_view>

#include "core/status.h"

namespace tabulon {

// A temporary file beside a target, for writers that must be handed a path of
// their own (a library writing the file itself). Commit gives it the target's
// permissions (or those a new file gets), flushes it and renames it over the
// target; a file that was not committed is removed with the object.
class TempFileBeside {
 public:
  explicit TempFileBeside(const std::filesystem::path& target);
  ~TempFileBeside();
  TempFileBeside(const TempFileBeside&) = delete;
  TempFileBeside& operator=(const TempFileBeside&) = delete;

  // errno of creating the file; 0 when it exists.
  int error() const { return error_; }
  const std::string& path() const { return path_; }
  // An open descriptor of the file (owned by this object), -1 after a failure.
  int fd() const { return fd_; }
  // Returns errno, 0 on success.
  int Commit();

 private:
  std::filesystem::path target_;
  std::string path_;
  int fd_ = -1;
  int error_ = 0;
  bool committed_ = false;
};

// Writes content to path atomically. On failure the target is untouched and no
// temporary file is left behind; the message names the file and the reason.
Status WriteFileAtomically(const std::filesystem::path& path, std::string_view content);

// Reads a whole file. Missing or unreadable: false.
bool ReadWholeFile(const std::filesystem::path& path, std::string& content);

// Text of errno for messages (thread-safe, UTF-8).
std::string ErrnoText(int error);

}  // namespace tabulon
