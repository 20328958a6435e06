// The platform-independent part of PendingFile; staging and committing are in
// atomic_file_posix.cpp and atomic_file_windows.cpp.
#include "core/text/atomic_file.h"

namespace tabulon {

Status PendingFile::Commit() {
  if (!status_) return status_;
  if (committed_) return Status::Ok();
  Status s = mode_ == Mode::Replace ? CommitByRename() : CommitByCopy();
  if (s) committed_ = true;
  return s;
}

}  // namespace tabulon
