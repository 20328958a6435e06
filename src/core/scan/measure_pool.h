#pragma once
// Measuring walked files on worker threads while handing the results on in the
// order the files were queued. At most a window of files is in flight, so a
// fast walk never runs far ahead of the measuring.
//
// The workers block in open and read, so their number is the number of
// requests in flight, not the number of cores: it starts at the cores and
// grows up to the limit while files take long to measure (a network folder, a
// USB stick), where each request is a round trip. A file is slow when its
// worker slept while measuring it: on a busy machine a preempted worker is
// late too, but more threads would not help it. Files are taken and results
// handed back in small batches, so threads rarely wake each other per file.
// While files are fast, each is opened with a small first read (less to copy
// from the cache). Once files are slow, each is opened with a large one (fewer
// round trips), and each worker takes one file at a time from the folder with
// the fewest files in flight: some shares look names up in one folder one at
// a time, so requests spread over folders overlap where one folder's wait.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "core/measure/measure_picture.h"
#include "core/scan/folder_walker.h"

namespace tabulon {

class MeasurePool {
 public:
  // Called on the queuing thread, in queue order. After a cancel, files still
  // waiting are not measured (result.ok false, error NotAPicture).
  using ResultCallback = std::function<void(WalkedFile&& file, const MeasureResult& result)>;
  // Measures one file with a first read of firstRead bytes (MeasurePictureAt).
  using Measurer = std::function<MeasureResult(const WalkedFile& file, std::size_t firstRead)>;

  // maxThreads: the most files measured at once; startThreads of them run from
  // the start. cancel, when set, makes the workers skip the files still waiting.
  // measure, when set, stands in for measuring the files (tests).
  MeasurePool(unsigned maxThreads, unsigned startThreads, const std::atomic<bool>* cancel,
              Measurer measure = nullptr);
  ~MeasurePool();
  MeasurePool(const MeasurePool&) = delete;
  MeasurePool& operator=(const MeasurePool&) = delete;

  // Queues one file and hands on every result ready at the head of the order;
  // waits while the window is full.
  void Submit(WalkedFile&& file, const ResultCallback& onResult);
  // Waits for every queued file and hands its result on.
  void Drain(const ResultCallback& onResult);

  unsigned threadsStarted() const;

 private:
  struct Slot {
    WalkedFile file;
    MeasureResult result;
    bool taken = false;  // by a worker; only looked at from next_ on
    bool done = false;
  };
  struct FolderLoad {
    const void* folder;
    unsigned inFlight;
  };

  void WorkerLoop();
  void Publish(std::unique_lock<std::mutex>& lock);
  // With the lock held: passes the results of the done slots at the head of the
  // order to onResult (without the lock).
  void DeliverDoneAtHead(std::unique_lock<std::mutex>& lock, const ResultCallback& onResult);
  void StartWorkers(unsigned count);  // with the lock held
  Slot& At(std::size_t index) { return ring_[index % ring_.size()]; }
  // With the lock held, once spreading: the first file not taken of the folder
  // with the fewest files in flight among those queued.
  std::size_t PickSpread();
  unsigned& InFlight(const void* folder);

  const std::atomic<bool>* cancel_;
  const Measurer measure_;
  const unsigned maxThreads_;
  std::vector<Slot> ring_;
  std::vector<WalkedFile> submitted_;  // queued by the walk, not yet in the ring
  std::vector<Slot> ready_;            // handed on outside the lock
  // Running indices: [head_, tail_) queued; every slot before next_ is taken
  // by a worker, and while spreading some after it too.
  std::size_t head_ = 0, tail_ = 0, next_ = 0;
  unsigned idle_ = 0;
  bool waitingForHead_ = false;
  bool stop_ = false;
  bool spread_ = false;             // files are slow: take them over folders
  std::vector<FolderLoad> loads_;   // folders with files in flight, while spreading
  mutable std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable headDone_;
  std::vector<std::thread> workers_;
};

}  // namespace tabulon
