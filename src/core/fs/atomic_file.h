#pragma once
// Files are replaced, not rewritten: the new content goes to an unnamed temporary
// file in the target's folder, is flushed to disk, then named and renamed over the
// target. A crash, a full disk or a second copy of the program never leaves a
// half-written file, and a crash leaves no temporary file behind.
//
// What the target path names decides how it is written:
//   nothing or a regular file   replaced by rename (see above)
//   a link (also dangling)      followed; its final target is replaced in its folder
//   a character device, FIFO    opened and written directly (no temporary, no rename)
//   a folder, a block device    refused
// An existing regular file in a folder the user may not write is written in place.
//
// A FIFO is opened without waiting for a reader: one without a reader is refused
// at once with a message, so that the window never hangs on it. tabulon-cli
// waits for the reader instead, as a shell's redirection does.

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "core/status.h"

namespace tabulon {

// How a file is put in place, for files that are not the user's documents.
struct AtomicWriteOptions {
  // POSIX permissions of a file that did not exist yet; 0: 0666 less the umask.
  unsigned newFileMode = 0;
  // Flushed to disk before and after the rename. A cache entry that a power cut
  // may lose (it is made again) skips both flushes; the rename stays atomic.
  bool durable = true;
};

enum class DirectTargetOpen { NoWait, Wait };
// For the whole process; NoWait unless changed (tabulon-cli sets Wait at start).
void SetDirectTargetOpen(DirectTargetOpen how);
DirectTargetOpen directTargetOpen();

// Staging for one write: the content goes to fd() (or, for writers that must be
// handed a path of their own, to path()); Commit puts it in place. A staging that
// was not committed leaves the target as it was and nothing behind.
class PendingFile {
 public:
  explicit PendingFile(const std::filesystem::path& target, AtomicWriteOptions options = {});
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // Ok when the staging file is open; else names the target and says why not.
  const Status& status() const { return status_; }
  // The staging file's descriptor (owned by this object), -1 after a failure.
  int fd() const { return stageFd_; }
  // Writes all of data to the staging file; false with errno set.
  bool Write(std::string_view data) const;
  // A path that opens the staging file (a writer opening it with "wb" truncates it).
  std::string path() const;
  // Puts the staged content in place; the message names the target and the reason.
  Status Commit();

 private:
  enum class Mode { Replace, InPlace, Direct };

  Status Fail(int error) const;
  int Stage(const std::filesystem::path& folder);  // errno, 0 when staged
  Status CommitByRename();
  Status CommitByCopy();

  std::filesystem::path target_;  // as given, for messages
  AtomicWriteOptions options_;
  std::filesystem::path final_;   // the name replaced (links followed)
  Mode mode_ = Mode::Replace;
  bool targetExists_ = false;
  unsigned targetMode_ = 0;
  unsigned targetUid_ = 0, targetGid_ = 0;
  int stageFd_ = -1;
  std::string stageName_;  // a named staging file (file systems without unnamed ones)
  int destFd_ = -1;        // in place and direct writes: the target, open for writing
  bool committed_ = false;
  Status status_;
};

// Writes content to path as described above. On failure the target is untouched
// (except the in-place case, which can fail half-way) and no temporary file is
// left behind; the message names the file and the reason.
Status WriteFileAtomically(const std::filesystem::path& path, std::string_view content,
                           AtomicWriteOptions options = {});

enum class ReadErrorCode {
  Missing,     // nothing of that name (or a folder on the way is missing)
  Unreadable,  // it exists but cannot be read, or is not a regular file
};

struct ReadError {
  ReadErrorCode code;
  std::string message;  // names the file and the reason
};

// The content of a file or why it could not be read, in the manner of an
// expected value: test it, then take value() or error().
class ReadResult {
 public:
  static ReadResult Value(std::string content) {
    ReadResult r;
    r.content_ = std::move(content);
    return r;
  }
  static ReadResult Error(ReadErrorCode code, std::string message) {
    ReadResult r;
    r.ok_ = false;
    r.error_ = {code, std::move(message)};
    return r;
  }

  bool has_value() const { return ok_; }
  explicit operator bool() const { return ok_; }
  bool missing() const { return !ok_ && error_.code == ReadErrorCode::Missing; }
  const std::string& value() const& { return content_; }
  std::string&& value() && { return std::move(content_); }
  const ReadError& error() const { return error_; }

 private:
  ReadResult() = default;
  bool ok_ = true;
  std::string content_;
  ReadError error_{ReadErrorCode::Missing, {}};
};

// Reads a whole regular file (links followed). A file larger than maxBytes is
// Unreadable, refused by its size before a byte is read (a sparse file of
// gigabytes costs nothing), or when it grows past it while read.
ReadResult ReadWholeFile(const std::filesystem::path& path,
                         std::uint64_t maxBytes = std::numeric_limits<std::uint64_t>::max());

// "<file>: 大于 N 字节，无法读取" for a file refused by its size.
std::string TooLargeText(const std::string& file, std::uint64_t maxBytes);

// Text of errno for messages (thread-safe, UTF-8).
std::string ErrnoText(int error);

}  // namespace tabulon
