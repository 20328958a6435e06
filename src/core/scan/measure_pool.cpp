#include "core/scan/measure_pool.h"

#include <algorithm>

namespace tabulon {
namespace {

constexpr std::size_t kWindowPerThread = 32;

}  // namespace

MeasurePool::MeasurePool(unsigned threads, const std::atomic<bool>* cancel)
    : cancel_(cancel), ring_(kWindowPerThread * std::max(1u, threads)) {
  threads = std::max(1u, threads);
  workers_.reserve(threads);
  for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { WorkerLoop(); });
}

MeasurePool::~MeasurePool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  work_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void MeasurePool::Submit(WalkedFile&& file, const ResultCallback& onResult) {
  std::unique_lock<std::mutex> lock(mutex_);
  while (tail_ - head_ == ring_.size()) {
    headDone_.wait(lock, [&] { return At(head_).done; });
    HandOnHead(lock, onResult);
  }
  Slot& slot = At(tail_);
  slot.file = std::move(file);
  slot.ok = false;
  slot.done = false;
  ++tail_;
  work_.notify_one();
  while (head_ != tail_ && At(head_).done) HandOnHead(lock, onResult);
}

void MeasurePool::Drain(const ResultCallback& onResult) {
  std::unique_lock<std::mutex> lock(mutex_);
  while (head_ != tail_) {
    headDone_.wait(lock, [&] { return At(head_).done; });
    HandOnHead(lock, onResult);
  }
}

void MeasurePool::HandOnHead(std::unique_lock<std::mutex>& lock, const ResultCallback& onResult) {
  Slot& slot = At(head_);
  WalkedFile file = std::move(slot.file);
  bool ok = slot.ok;
  PictureInfo info = slot.info;
  // The slot is free once head_ moves past it; only this thread refills slots.
  ++head_;
  lock.unlock();
  onResult(std::move(file), ok, info);
  lock.lock();
}

void MeasurePool::WorkerLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_.wait(lock, [&] { return stop_ || next_ != tail_; });
    if (stop_) return;
    std::size_t index = next_++;
    Slot& slot = At(index);
    lock.unlock();

    PictureInfo info;
    bool ok = false;
    if (!(cancel_ && cancel_->load(std::memory_order_relaxed))) {
      try {
        ok = MeasurePicture(slot.file.path, info);
      } catch (...) {
        ok = false;  // out of memory while reading one file: that file is skipped
      }
    }

    lock.lock();
    slot.info = info;
    slot.ok = ok;
    slot.done = true;
    if (index == head_) headDone_.notify_one();
  }
}

}  // namespace tabulon
