/*
 * Runs one folder scan. Run resets the counters, then either walks and measures each file on the
 * calling thread or hands each walked file to a MeasurePool, whose results come back in walk
 * order. At the end it copies the walk's totals and its own counts into the ScanResult. Both paths
 * share Count, which tallies unreadable files, and Deliver, which turns a measured file into
 * pictures and stops handing them on once a cancel is seen. Progress is reported once per file
 * walked and once per picture delivered, always on the calling thread.
 */
#include "core/scan/scan_job.h"

#include <algorithm>
#include <thread>

#include "core/fs/path_text.h"
#include "core/scan/folder_walker.h"
#include "core/scan/measure_pool.h"

namespace tabulon {
namespace {

// Subfolders listed ahead at once, at most.
constexpr unsigned kListingThreads = 8;

ScanResult FromWalk(const WalkResult& walk) {
  ScanResult result;
  result.folderReadable = walk.rootReadable;
  result.folderError = walk.rootError;
  result.filesSeen = walk.filesSeen;
  result.unreadableFolders = walk.unreadableFolders;
  result.linkLoops = walk.linkLoops;
  result.cancelled = walk.cancelled;
  return result;
}

unsigned Cores() { return std::max(1u, std::thread::hardware_concurrency()); }

}  // namespace

ScanJob::ScanJob(ScanParameters parameters) : parameters_(std::move(parameters)) {}

// An explicit count wins; otherwise at least kMaxInFlight, and more only where there are more
// cores than that: 8 cores give 64, 128 cores give 128.
unsigned ScanJob::threadCount() const {
  if (parameters_.threads > 0) return parameters_.threads;
  return std::max(kMaxInFlight, Cores());
}

ScanProgress ScanJob::progress() const {
  return ScanProgress{filesSeen_.load(std::memory_order_relaxed),
                      picturesFound_.load(std::memory_order_relaxed)};
}

ScanResult ScanJob::Run(const PictureCallback& onPicture, ProgressCallback onProgress) {
  onProgress_ = std::move(onProgress);
  filesSeen_ = 0;
  picturesFound_ = 0;
  unreadableFiles_ = 0;
  unreadableDocuments_.clear();
  // Only an explicit threads of 1 reaches the one-thread path, since the chosen count is never
  // below kMaxInFlight.
  ScanResult result = threadCount() == 1 ? RunOnOneThread(onPicture) : RunOnPool(onPicture);
  result.picturesFound = picturesFound_.load();
  result.unreadableFiles = unreadableFiles_;
  result.unreadableDocuments = std::move(unreadableDocuments_);
  // The moved-from vector is cleared so the next Run starts from a known empty list.
  unreadableDocuments_.clear();
  onProgress_ = nullptr;
  // A cancel during the measuring of the last files also leaves rows out.
  result.cancelled = result.cancelled || cancelRequested();
  return result;
}

void ScanJob::Deliver(ScannedPicture&& picture, const PictureCallback& onPicture) {
  // Checked per picture, so a cancel also stops the remaining pages of a file already measured.
  if (cancelRequested()) return;
  onPicture(std::move(picture));
  picturesFound_.fetch_add(1, std::memory_order_relaxed);
  Progressed();
}

void ForEachScannedPicture(std::string folderLabel, std::string fileName, std::string folderPath,
                           const MeasureResult& measured,
                           const std::function<void(ScannedPicture&&)>& onPicture) {
  const std::size_t pages = measured.pageCount();
  if (pages == 0) return;
  const int pageCount = static_cast<int>(pages);
  // Pages are numbered from 1: with 3 pages, pages 1 and 2 get copies of the texts and page 3 gets
  // them moved; a file with no pages gives nothing.
  for (std::size_t page = 1; page < pages; ++page)
    onPicture(ScannedPicture{folderLabel, fileName, folderPath, measured.Page(page), pageCount});
  // The last page takes the texts.
  onPicture(ScannedPicture{std::move(folderLabel), std::move(fileName), std::move(folderPath),
                           measured.Page(pages), pageCount});
}

void ScanJob::Deliver(WalkedFile&& file, const MeasureResult& measured,
                      const PictureCallback& onPicture) {
  ForEachScannedPicture(std::move(file.folderLabel), std::move(file.fileName), std::move(file.folderPath),
                        measured, [&](ScannedPicture&& picture) { Deliver(std::move(picture), onPicture); });
}

void ScanJob::Count(const WalkedFile& file, const MeasureResult& measured) {
  // Successes and failures not marked unreadable are not counted.
  if (measured.ok || !measured.error.unreadable()) return;
  ++unreadableFiles_;
  // Only the Unreadable code also records the path and message; other unreadable failures are only
  // counted.
  if (measured.error.code == MeasureFailure::Unreadable)
    unreadableDocuments_.emplace_back(file.path, measured.error.Message());
}

ScanResult ScanJob::RunOnOneThread(const PictureCallback& onPicture) {
  FolderWalker walker(WalkOptions{parameters_.folder, parameters_.subfolders, 0});
  WalkResult walk = walker.Walk(
      [&](WalkedFile&& file) {
        Progressed();
        // Opens relative to the walk's open folder when it kept one, else by the full path.
        MeasureResult measured = file.folder ? MeasurePictureAt(file.folder->fd(), file.fileName)
                                             : MeasurePicture(PathFromText(file.path));
        Count(file, measured);
        if (measured.ok) Deliver(std::move(file), measured, onPicture);
      },
      &cancel_, &filesSeen_);
  return FromWalk(walk);
}

ScanResult ScanJob::RunOnPool(const PictureCallback& onPicture) {
  const unsigned inFlight = threadCount();
  // The pool may grow to inFlight threads and starts with at most one per core: on 8 cores, 8
  // running and up to 64.
  MeasurePool pool(inFlight, std::min(inFlight, Cores()), &cancel_);
  MeasurePool::ResultCallback onResult = [&](WalkedFile&& file, const MeasureResult& measured) {
    Count(file, measured);
    if (measured.ok) Deliver(std::move(file), measured, onPicture);
  };
  FolderWalker walker(WalkOptions{parameters_.folder, parameters_.subfolders,
                                  std::min(inFlight, kListingThreads)});
  WalkResult walk = walker.Walk(
      [&](WalkedFile&& file) {
        Progressed();
        pool.Submit(std::move(file), onResult);
      },
      &cancel_, &filesSeen_);
  // Files still in the pool's unpublished batch or ring are handed on only here, before the totals
  // are built.
  pool.Drain(onResult);
  return FromWalk(walk);
}

}  // namespace tabulon
