#include "core/scan/measure_pool.h"

#include <algorithm>
#include <chrono>

namespace tabulon {
namespace {

constexpr std::size_t kWindow = 1024;       // files queued at most
constexpr std::size_t kSubmitBatch = 8;     // files the walk queues at once
constexpr std::size_t kTakeBatch = 8;       // files a worker takes at once, at most
// A file that takes longer than this to measure waited on its storage: more
// requests in flight help. Measuring from a local cache takes some 10-50 µs.
constexpr auto kSlowFile = std::chrono::microseconds(400);

MeasureResult Measure(const WalkedFile& file) {
  if (file.folder) return MeasurePictureAt(file.folder->fd(), file.fileName);
  return MeasurePicture(file.path);
}

}  // namespace

MeasurePool::MeasurePool(unsigned maxThreads, unsigned startThreads,
                         const std::atomic<bool>* cancel)
    : cancel_(cancel), maxThreads_(std::max(1u, maxThreads)), ring_(kWindow) {
  submitted_.reserve(kSubmitBatch);
  workers_.reserve(maxThreads_);
  std::lock_guard<std::mutex> lock(mutex_);
  StartWorkers(std::clamp(startThreads, 1u, maxThreads_));
}

MeasurePool::~MeasurePool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  work_.notify_all();
  // No worker starts others once stop_ is set, so the list is final here.
  for (std::thread& worker : workers_) worker.join();
}

unsigned MeasurePool::threadsStarted() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<unsigned>(workers_.size());
}

void MeasurePool::StartWorkers(unsigned count) {
  for (unsigned i = 0; i < count && workers_.size() < maxThreads_; ++i) {
    workers_.emplace_back([this] { WorkerLoop(); });
  }
}

void MeasurePool::Submit(WalkedFile&& file, const ResultCallback& onResult) {
  submitted_.push_back(std::move(file));
  if (submitted_.size() < kSubmitBatch) return;
  std::unique_lock<std::mutex> lock(mutex_);
  Publish(lock);
  HandOnReady(lock, onResult);
  // Hand on in bulk while the window is full.
  while (tail_ - head_ + kSubmitBatch > ring_.size()) {
    waitingForHead_ = true;
    headDone_.wait(lock, [&] { return At(head_).done; });
    waitingForHead_ = false;
    HandOnReady(lock, onResult);
  }
}

void MeasurePool::Publish(std::unique_lock<std::mutex>&) {
  for (WalkedFile& file : submitted_) {
    Slot& slot = At(tail_++);
    slot.file = std::move(file);
    slot.result = MeasureResult{};
    slot.done = false;
  }
  // Wake as many idle workers as there are runs of files to take, no more.
  const std::size_t runs = (submitted_.size() + 1) / 2;
  submitted_.clear();
  for (std::size_t i = 0; i < runs && i < idle_; ++i) work_.notify_one();
}

void MeasurePool::Drain(const ResultCallback& onResult) {
  std::unique_lock<std::mutex> lock(mutex_);
  Publish(lock);
  while (head_ != tail_) {
    waitingForHead_ = true;
    headDone_.wait(lock, [&] { return At(head_).done; });
    waitingForHead_ = false;
    HandOnReady(lock, onResult);
  }
}

void MeasurePool::HandOnReady(std::unique_lock<std::mutex>& lock,
                              const ResultCallback& onResult) {
  while (head_ != tail_ && At(head_).done) {
    Slot& slot = At(head_);
    ready_.push_back(Slot{std::move(slot.file), slot.result, true});
    // The slot is free once head_ moves past it; only this thread refills slots.
    ++head_;
  }
  if (ready_.empty()) return;
  lock.unlock();
  for (Slot& slot : ready_) onResult(std::move(slot.file), slot.result);
  ready_.clear();
  lock.lock();
}

void MeasurePool::WorkerLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    ++idle_;
    work_.wait(lock, [&] { return stop_ || next_ != tail_; });
    --idle_;
    if (stop_) return;
    // Share what is waiting among the workers, in small runs.
    const std::size_t waiting = tail_ - next_;
    const std::size_t share = waiting / (2 * workers_.size());
    const std::size_t count = std::clamp<std::size_t>(share, 1, kTakeBatch);
    const std::size_t first = next_;
    next_ += count;
    lock.unlock();

    // The taken slots belong to this worker until marked done.
    bool slow = false;
    for (std::size_t i = first; i < first + count; ++i) {
      Slot& slot = At(i);
      if (cancel_ && cancel_->load(std::memory_order_relaxed)) continue;
      const auto start = std::chrono::steady_clock::now();
      try {
        slot.result = Measure(slot.file);
      } catch (...) {
        slot.result = MeasureResult{};  // out of memory while reading one file: skipped
      }
      if (!slow && std::chrono::steady_clock::now() - start > kSlowFile) {
        slow = true;
        // More requests in flight at once, not only after this run.
        std::lock_guard<std::mutex> grow(mutex_);
        if (!stop_ && workers_.size() < maxThreads_) StartWorkers(3 * static_cast<unsigned>(workers_.size()));
      }
    }

    lock.lock();
    for (std::size_t i = first; i < first + count; ++i) At(i).done = true;
    if (waitingForHead_ && head_ >= first && head_ < first + count) headDone_.notify_one();
  }
}

}  // namespace tabulon
