// The platform-independent part of PendingFile; staging and committing are in
// atomic_file_posix.cpp and atomic_file_windows.cpp.
#include "core/fs/atomic_file.h"

#include <atomic>

namespace tabulon {

namespace {
std::atomic<DirectTargetOpen> g_directTargetOpen{DirectTargetOpen::NoWait};
}  // namespace

void SetDirectTargetOpen(DirectTargetOpen how) { g_directTargetOpen.store(how); }
DirectTargetOpen directTargetOpen() { return g_directTargetOpen.load(); }

std::string TooLargeText(const std::string& file, std::uint64_t maxBytes) {
  return file + ": 大于 " + std::to_string(maxBytes) + " 字节，无法读取";
}

Status PendingFile::Commit() {
  if (!status_) return status_;
  if (committed_) return Status::Ok();
  Status s = mode_ == Mode::Replace ? CommitByRename() : CommitByCopy();
  if (s) committed_ = true;
  return s;
}

}  // namespace tabulon
