// The platform-independent part of PendingFile and of whole-file reads; staging
// and committing are in atomic_file_posix.cpp and atomic_file_windows.cpp.
#include "core/fs/atomic_file.h"

#include <atomic>
#include <cerrno>

#include "core/fs/path_text.h"
#include "core/fs/regular_file.h"

namespace tabulon {

namespace {
// A process-wide setting kept atomic so any thread can set or read it without a lock.
std::atomic<DirectTargetOpen> g_directTargetOpen{DirectTargetOpen::NoWait};
}  // namespace

void SetDirectTargetOpen(DirectTargetOpen how) { g_directTargetOpen.store(how); }
DirectTargetOpen directTargetOpen() { return g_directTargetOpen.load(); }

std::string TooLargeText(const std::string& file, std::uint64_t maxBytes) {
  return file + ": 大于 " + std::to_string(maxBytes) + " 字节，无法读取";
}

// The message names target_ as given, not the final name reached by following links.
Status PendingFile::Fail(int error) const {
  return Status::Error(PathText(target_) + ": " + ErrnoText(error));
}

Status PendingFile::Commit() {
  // A staging that failed to open returns its stored error on every Commit.
  if (!status_) return status_;
  // A second Commit after a successful one does nothing and returns Ok.
  if (committed_) return Status::Ok();
  Status s = mode_ == Mode::Replace ? CommitByRename() : CommitByCopy();
  if (s) committed_ = true;
  return s;
}

Status WriteFileAtomically(const std::filesystem::path& path, std::string_view content,
                           AtomicWriteOptions options) {
  PendingFile file(path, options);
  if (!file.status()) return file.status();
  // Returning before Commit leaves the staging uncommitted, which leaves the target as it was.
  if (!file.Write(content)) return Status::Error(PathText(path) + ": " + ErrnoText(errno));
  return file.Commit();
}

ReadResult ReadWholeFile(const std::filesystem::path& path, std::uint64_t maxBytes) {
  const std::string name = PathText(path);
  const auto failure = [&](int error) {
    const ReadErrorCode code = error == ENOENT || error == ENOTDIR ? ReadErrorCode::Missing
                                                                   : ReadErrorCode::Unreadable;
    return ReadResult::Error(code, name + ": " + ErrnoText(error));
  };
  const auto tooLarge = [&] {
    return ReadResult::Error(ReadErrorCode::Unreadable, TooLargeText(name, maxBytes));
  };
  RegularFile file;
  if (!file.Open(path)) return failure(file.error());
  // The size reported at open is checked before anything is read.
  if (file.size() > maxBytes) return tooLarge();
  // The size at open is not trusted: the file may grow or shrink meanwhile.
  std::string content;
  char buffer[65536];
  for (;;) {
    // Each read asks for at most 64 KiB at offset content.size(), and a read of 0 ends the loop at
    // end of file.
    const long long n = file.ReadSome(content.size(), sizeof buffer, buffer);
    if (n < 0) return failure(file.error());
    if (n == 0) break;
    // Comparing with maxBytes - content.size() cannot overflow even when maxBytes is the largest
    // uint64 value; for example with maxBytes 100, 90 bytes read and n 20, 20 > 10 refuses the
    // file.
    if (static_cast<std::uint64_t>(n) > maxBytes - content.size()) return tooLarge();
    content.append(buffer, static_cast<std::size_t>(n));
  }
  return ReadResult::Value(std::move(content));
}

}  // namespace tabulon
