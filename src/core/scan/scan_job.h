#pragma once
// One folder scan: the walk in natural order, each file measured on a pool of
// worker threads, the pictures handed on in walk order, exactly as a walk on one
// thread would hand them on.

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/measure/measure_picture.h"

namespace tabulon {

struct WalkedFile;

struct ScanParameters {
  std::string folder;      // raw bytes, as typed or chosen
  bool subfolders = false;
  // Files opened and read at once (and subfolders listed ahead): 0 = chosen by
  // the scan, starting at the cores and growing while the storage is slow;
  // 1 = everything on the calling thread.
  unsigned threads = 0;
};

// One measured picture, or one page of a vector file: the texts AddPictureRow
// takes (raw path bytes) and the measurement.
struct ScannedPicture {
  std::string folderLabel;
  std::string fileName;
  std::string folderPath;
  PictureInfo info;
  int pageCount = 1;  // pages of the file info.page belongs to
};

// The pictures a measured file gives, in page order: one, or one per page of a
// vector file, each with the file's texts and the page count. None for a file
// that was not measured. The scan and the browse page's picks both make theirs
// this way.
void ForEachScannedPicture(std::string folderLabel, std::string fileName, std::string folderPath,
                           const MeasureResult& measured,
                           const std::function<void(ScannedPicture&&)>& onPicture);

struct ScanProgress {
  std::size_t filesSeen = 0;
  std::size_t picturesFound = 0;
};

struct ScanResult {
  bool folderReadable = true;
  int folderError = 0;               // errno when the folder could not be listed
  std::size_t filesSeen = 0;
  std::size_t picturesFound = 0;     // pictures and pages handed on
  std::size_t unreadableFolders = 0;
  std::size_t linkLoops = 0;         // links leading into each other instead of to a folder
  std::size_t unreadableFiles = 0;   // files that could not be opened or read
  // Of those, the files of a known kind that could not be measured, with why
  // (a PDF that needs a password, a damaged one): raw path bytes and reason.
  std::vector<std::pair<std::string, std::string>> unreadableDocuments;
  bool cancelled = false;

  // Something was skipped for an error: the rows are not all there are.
  bool partial() const { return unreadableFolders > 0 || linkLoops > 0 || unreadableFiles > 0; }
};

class ScanJob {
 public:
  using PictureCallback = std::function<void(ScannedPicture&&)>;
  // Called on the calling thread whenever progress() may have moved (once per
  // file walked and per picture handed on): it must be cheap.
  using ProgressCallback = std::function<void()>;

  // The most files a scan reads at once when it chooses.
  static constexpr unsigned kMaxInFlight = 64;

  explicit ScanJob(ScanParameters parameters);

  // Runs the scan; onPicture is called on the calling thread, in walk order.
  // After a cancel no further picture is handed on.
  ScanResult Run(const PictureCallback& onPicture, ProgressCallback onProgress = {});

  // Any thread, at any time.
  void Cancel() { cancel_.store(true, std::memory_order_relaxed); }
  bool cancelRequested() const { return cancel_.load(std::memory_order_relaxed); }
  ScanProgress progress() const;

  // The most files a Run reads at once.
  unsigned threadCount() const;

 private:
  ScanResult RunOnOneThread(const PictureCallback& onPicture);
  ScanResult RunOnPool(const PictureCallback& onPicture);
  // Hands on the picture, or every page of a vector file.
  void Deliver(WalkedFile&& file, const MeasureResult& measured, const PictureCallback& onPicture);
  void Deliver(ScannedPicture&& picture, const PictureCallback& onPicture);
  void Count(const WalkedFile& file, const MeasureResult& measured);
  void Progressed() const {
    if (onProgress_) onProgress_();
  }

  ScanParameters parameters_;
  std::atomic<bool> cancel_{false};
  std::atomic<std::size_t> filesSeen_{0};
  std::atomic<std::size_t> picturesFound_{0};
  ProgressCallback onProgress_;      // the calling thread's, during Run
  std::size_t unreadableFiles_ = 0;  // the calling thread's
  std::vector<std::pair<std::string, std::string>> unreadableDocuments_;
};

}  // namespace tabulon
