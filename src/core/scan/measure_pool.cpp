#include "core/scan/measure_pool.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <utility>

#include "core/fs/path_text.h"
#include "core/scan/thread_sleeps.h"

namespace tabulon {
namespace {

constexpr std::size_t kWindow = 1024;       // files queued at most
constexpr std::size_t kSubmitBatch = 8;     // files the walk queues at once
constexpr std::size_t kTakeBatch = 8;       // files a worker takes at once, at most
// A file that takes longer than this to measure, while its thread slept, waited
// on its storage: more requests in flight help. Measuring from a local cache
// takes some 10-50 µs; on a busy machine a preempted thread takes longer too,
// but without sleeping.
constexpr auto kSlowFile = std::chrono::microseconds(400);
// Files are slow once this many of a worker's last four waited.
constexpr int kSlowOfLastFour = 2;

MeasureResult Measure(const WalkedFile& file, std::size_t firstRead) {
  if (file.folder) return MeasurePictureAt(file.folder->fd(), file.fileName, firstRead);
  return MeasurePicture(PathFromText(file.path));
}

}  // namespace

MeasurePool::MeasurePool(unsigned maxThreads, unsigned startThreads,
                         const std::atomic<bool>* cancel, Measurer measure)
    : cancel_(cancel),
      measure_(measure ? std::move(measure) : Measurer(Measure)),
      maxThreads_(std::max(1u, maxThreads)),
      ring_(kWindow) {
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
  DeliverDoneAtHead(lock, onResult);
  // Hand on in bulk while the window is full.
  while (tail_ - head_ + kSubmitBatch > ring_.size()) {
    waitingForHead_ = true;
    headDone_.wait(lock, [&] { return At(head_).done; });
    waitingForHead_ = false;
    DeliverDoneAtHead(lock, onResult);
  }
}

void MeasurePool::Publish(std::unique_lock<std::mutex>&) {
  for (WalkedFile& file : submitted_) {
    Slot& slot = At(tail_++);
    slot.file = std::move(file);
    slot.result = MeasureResult{};
    slot.taken = false;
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
    DeliverDoneAtHead(lock, onResult);
  }
}

void MeasurePool::DeliverDoneAtHead(std::unique_lock<std::mutex>& lock,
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
  unsigned lastFour = 0;  // one bit per file this worker measured: it waited
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    ++idle_;
    work_.wait(lock, [&] { return stop_ || next_ != tail_; });
    --idle_;
    if (stop_) return;
    std::size_t first = next_;
    std::size_t count = 1;
    const void* folder = nullptr;
    const bool spreadPick = spread_;
    // Spreading with every thread started: whether files wait changes nothing
    // any more, so it is not asked (a system call per slow file).
    const bool settled = spreadPick && workers_.size() >= maxThreads_;
    // Until files are slow, a small first read: less to copy from the cache.
    const std::size_t firstRead = spreadPick ? kMeasureSpreadFirstRead : kMeasureSmallFirstRead;
    if (spreadPick) {
      first = PickSpread();
      Slot& picked = At(first);
      picked.taken = true;
      folder = picked.file.folder.get();
      ++InFlight(folder);
      while (next_ != tail_ && At(next_).taken) ++next_;
    } else {
      // Share what is waiting among the workers, in small runs.
      const std::size_t waiting = tail_ - next_;
      const std::size_t share = waiting / (2 * workers_.size());
      count = std::clamp<std::size_t>(share, 1, kTakeBatch);
      next_ += count;
    }
    lock.unlock();

    // The taken slots belong to this worker until marked done.
    bool grown = false;
    std::uint64_t sleeps = ThreadSleepCount();  // after waiting for work
    for (std::size_t i = first; i < first + count; ++i) {
      Slot& slot = At(i);
      if (cancel_ && cancel_->load(std::memory_order_relaxed)) continue;
      const auto start = std::chrono::steady_clock::now();
      try {
        slot.result = measure_(slot.file, firstRead);
      } catch (...) {
        slot.result = MeasureResult{};  // out of memory while reading one file: skipped
      }
      bool waited = false;
      if (!settled && std::chrono::steady_clock::now() - start > kSlowFile) {
        const std::uint64_t now = ThreadSleepCount();
        waited = now != sleeps;
        sleeps = now;
      }
      lastFour = (lastFour << 1 | (waited ? 1u : 0u)) & 0xFu;
      if (waited && !grown && std::popcount(lastFour) >= kSlowOfLastFour) {
        grown = true;
        // More requests in flight at once, not only after this run.
        std::lock_guard<std::mutex> grow(mutex_);
        spread_ = true;  // files from here on are taken one by one (PickSpread)
        if (!stop_ && workers_.size() < maxThreads_) StartWorkers(3 * static_cast<unsigned>(workers_.size()));
      }
    }

    lock.lock();
    for (std::size_t i = first; i < first + count; ++i) At(i).done = true;
    if (spreadPick) --InFlight(folder);
    if (waitingForHead_ && head_ >= first && head_ < first + count) headDone_.notify_one();
  }
}

std::size_t MeasurePool::PickSpread() {
  std::size_t best = next_;
  unsigned bestLoad = ~0u;
  const void* previous = nullptr;
  bool first = true;
  for (std::size_t i = next_; i != tail_; ++i) {
    const Slot& slot = At(i);
    if (slot.taken) continue;
    const void* folder = slot.file.folder.get();
    // A folder's files are queued together: its first free one stands for it.
    if (!first && folder == previous) continue;
    first = false;
    previous = folder;
    const unsigned load = InFlight(folder);
    if (load < bestLoad) {
      bestLoad = load;
      best = i;
      if (load == 0) break;
    }
  }
  return best;
}

unsigned& MeasurePool::InFlight(const void* folder) {
  for (FolderLoad& load : loads_) {
    if (load.folder == folder) return load.inFlight;
  }
  // Folders whose files are all back are reused, so the list stays short.
  for (FolderLoad& load : loads_) {
    if (load.inFlight == 0) {
      load.folder = folder;
      return load.inFlight;
    }
  }
  loads_.push_back(FolderLoad{folder, 0});
  return loads_.back().inFlight;
}

}  // namespace tabulon
