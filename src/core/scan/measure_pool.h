#pragma once
// Measuring walked files on worker threads while handing the results on in the
// order the files were queued. At most a window of files is in flight, so a
// fast walk never runs far ahead of the measuring.
//
// The workers block in open and read, so their number is the number of
// requests in flight, not the number of cores: it starts at the cores and
// grows up to the limit while files take long to measure (a network folder, a
// USB stick), where each request is a round trip. Files are taken and results
// handed back in small batches, so threads rarely wake each other per file.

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

  // maxThreads: the most files measured at once; startThreads of them run from
  // the start. cancel, when set, makes the workers skip the files still waiting.
  MeasurePool(unsigned maxThreads, unsigned startThreads, const std::atomic<bool>* cancel);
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
    bool done = false;
  };

  void WorkerLoop();
  void Publish(std::unique_lock<std::mutex>& lock);
  // With the lock held: hands on every done slot at the head (without the lock).
  void HandOnReady(std::unique_lock<std::mutex>& lock, const ResultCallback& onResult);
  void StartWorkers(unsigned count);  // with the lock held
  Slot& At(std::size_t index) { return ring_[index % ring_.size()]; }

  const std::atomic<bool>* cancel_;
  const unsigned maxThreads_;
  std::vector<Slot> ring_;
  std::vector<WalkedFile> submitted_;  // queued by the walk, not yet in the ring
  std::vector<Slot> ready_;            // handed on outside the lock
  // Running indices: [head_, tail_) queued, [next_, tail_) not yet taken by a worker.
  std::size_t head_ = 0, tail_ = 0, next_ = 0;
  unsigned idle_ = 0;
  bool waitingForHead_ = false;
  bool stop_ = false;
  mutable std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable headDone_;
  std::vector<std::thread> workers_;
};

}  // namespace tabulon
