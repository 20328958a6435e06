#pragma once
// Measuring walked files on worker threads while handing the results on in the
// order the files were queued. At most a window of files is in flight, so a
// fast walk never runs far ahead of the measuring.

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
  // Called on the queuing thread, in queue order. ok is false when the file is
  // not a picture (or was not measured after a cancel).
  using ResultCallback = std::function<void(WalkedFile&& file, bool ok, const PictureInfo& info)>;

  // cancel, when set, makes the workers skip the files still waiting.
  MeasurePool(unsigned threads, const std::atomic<bool>* cancel);
  ~MeasurePool();
  MeasurePool(const MeasurePool&) = delete;
  MeasurePool& operator=(const MeasurePool&) = delete;

  // Queues one file and hands on every result ready at the head of the order;
  // waits while the window is full.
  void Submit(WalkedFile&& file, const ResultCallback& onResult);
  // Waits for every queued file and hands its result on.
  void Drain(const ResultCallback& onResult);

 private:
  struct Slot {
    WalkedFile file;
    PictureInfo info;
    bool ok = false;
    bool done = false;
  };

  void WorkerLoop();
  // With the lock held and the head slot done: hands it on (without the lock).
  void HandOnHead(std::unique_lock<std::mutex>& lock, const ResultCallback& onResult);
  Slot& At(std::size_t index) { return ring_[index % ring_.size()]; }

  const std::atomic<bool>* cancel_;
  std::vector<Slot> ring_;
  // Running indices: [head_, tail_) queued, [next_, tail_) not yet taken by a worker.
  std::size_t head_ = 0, tail_ = 0, next_ = 0;
  bool stop_ = false;
  std::mutex mutex_;
  std::condition_variable work_;
  std::condition_variable headDone_;
  std::vector<std::thread> workers_;
};

}  // namespace tabulon
