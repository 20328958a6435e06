#include "core/scan/scan_job.h"

#include <algorithm>
#include <thread>

#include "core/scan/folder_walker.h"
#include "core/scan/measure_pool.h"

namespace tabulon {
namespace {

ScanResult FromWalk(const WalkResult& walk) {
  ScanResult result;
  result.folderReadable = walk.rootReadable;
  result.folderError = walk.rootError;
  result.filesSeen = walk.filesSeen;
  result.unreadableFolders = walk.unreadableFolders;
  result.cancelled = walk.cancelled;
  return result;
}

}  // namespace

ScanJob::ScanJob(ScanParameters parameters) : parameters_(std::move(parameters)) {}

unsigned ScanJob::threadCount() const {
  if (parameters_.threads > 0) return parameters_.threads;
  return std::max(2u, std::thread::hardware_concurrency());
}

ScanProgress ScanJob::progress() const {
  return ScanProgress{filesSeen_.load(std::memory_order_relaxed),
                      picturesFound_.load(std::memory_order_relaxed)};
}

ScanResult ScanJob::Run(const PictureCallback& onPicture) {
  filesSeen_ = 0;
  picturesFound_ = 0;
  ScanResult result = threadCount() == 1 ? RunOnOneThread(onPicture) : RunOnPool(onPicture);
  result.picturesFound = picturesFound_.load();
  // A cancel during the measuring of the last files also leaves rows out.
  result.cancelled = result.cancelled || cancelRequested();
  return result;
}

void ScanJob::Deliver(ScannedPicture&& picture, const PictureCallback& onPicture) {
  if (cancelRequested()) return;
  onPicture(std::move(picture));
  picturesFound_.fetch_add(1, std::memory_order_relaxed);
}

ScanResult ScanJob::RunOnOneThread(const PictureCallback& onPicture) {
  FolderWalker walker(WalkOptions{parameters_.folder, parameters_.subfolders});
  WalkResult walk = walker.Walk(
      [&](WalkedFile&& file) {
        PictureInfo info;
        if (MeasurePicture(file.path, info)) {
          Deliver(ScannedPicture{std::move(file.folderLabel), std::move(file.fileName),
                                 std::move(file.folderPath), info},
                  onPicture);
        }
      },
      &cancel_, &filesSeen_);
  return FromWalk(walk);
}

ScanResult ScanJob::RunOnPool(const PictureCallback& onPicture) {
  MeasurePool pool(threadCount(), &cancel_);
  MeasurePool::ResultCallback onResult = [&](WalkedFile&& file, bool ok, const PictureInfo& info) {
    if (!ok) return;
    Deliver(ScannedPicture{std::move(file.folderLabel), std::move(file.fileName),
                           std::move(file.folderPath), info},
            onPicture);
  };
  FolderWalker walker(WalkOptions{parameters_.folder, parameters_.subfolders});
  WalkResult walk = walker.Walk([&](WalkedFile&& file) { pool.Submit(std::move(file), onResult); },
                                &cancel_, &filesSeen_);
  pool.Drain(onResult);
  return FromWalk(walk);
}

}  // namespace tabulon
