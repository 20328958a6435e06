#include "core/scan/measure_pool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/scan/scan_folder_reader.h"
#include "support/temp_dir.h"

namespace tabulon {
namespace {

using namespace std::chrono_literals;

// Files of several folders, each named by its place in the queue. Where folders
// are kept open (POSIX), the files of a folder share its ScanFolder, which is
// what the pool spreads its requests over.
struct Queue {
  std::vector<std::shared_ptr<const ScanFolder>> folders;
  std::vector<WalkedFile> files;
};

Queue MakeQueue(const std::filesystem::path& root, int folders, int perFolder) {
  Queue queue;
  for (int f = 0; f < folders; ++f) {
    const std::string name = "order" + std::to_string(f);
    std::filesystem::create_directories(root / name);
    ScanListing listing = ScanFolderReader::Read(nullptr, (root / name).string(), true);
    queue.folders.push_back(listing.folder);
    for (int i = 0; i < perFolder; ++i) {
      WalkedFile file;
      file.fileName = std::to_string(queue.files.size());
      file.folder = listing.folder;
      queue.files.push_back(std::move(file));
    }
  }
  return queue;
}

// A stand-in for the storage: takes `cost` per file (sleeping, or busy on the
// core), records the first read asked for and how many files of each folder
// were in flight at once. Lock-free, so that only `cost` can make it sleep.
class FakeStorage {
 public:
  FakeStorage(const Queue& queue, std::chrono::microseconds cost, bool sleeps)
      : queue_(queue), cost_(cost), sleeps_(sleeps), firstRead_(queue.files.size()),
        inFlight_(queue.folders.size()), mostInFlight_(queue.folders.size()) {}

  MeasureResult Measure(const WalkedFile& file, std::size_t firstRead) {
    const std::size_t index = std::stoul(file.fileName);
    firstRead_[index] = firstRead;
    if (cancelled_.load()) ++measuredAfterCancel_;
    const std::size_t folder = FolderIndex(file);
    const unsigned now = ++inFlight_[folder];
    unsigned most = mostInFlight_[folder].load();
    while (now > most && !mostInFlight_[folder].compare_exchange_weak(most, now)) {
    }
    const unsigned all = ++inFlightAll_;
    unsigned mostAll = mostInFlightAll_.load();
    while (all > mostAll && !mostInFlightAll_.compare_exchange_weak(mostAll, all)) {
    }
    if (sleeps_) {
      std::this_thread::sleep_for(cost_);
    } else {
      const auto until = std::chrono::steady_clock::now() + cost_;
      while (std::chrono::steady_clock::now() < until) {
      }
    }
    --inFlightAll_;
    --inFlight_[folder];
    MeasureResult result;
    result.ok = true;
    result.info.pixelWidth = static_cast<double>(index);
    return result;
  }

  MeasurePool::Measurer measurer() {
    return [this](const WalkedFile& file, std::size_t firstRead) { return Measure(file, firstRead); };
  }
  std::size_t firstRead(std::size_t index) const { return firstRead_[index]; }
  unsigned mostInFlightOfOneFolder() const {
    unsigned most = 0;
    for (const auto& m : mostInFlight_) most = std::max(most, m.load());
    return most;
  }
  unsigned mostInFlight() const { return mostInFlightAll_.load(); }
  void MarkCancelled() { cancelled_ = true; }
  unsigned measuredAfterCancel() const { return measuredAfterCancel_.load(); }

 private:
  std::size_t FolderIndex(const WalkedFile& file) const {
    for (std::size_t f = 0; f < queue_.folders.size(); ++f) {
      if (queue_.folders[f] == file.folder) return f;
    }
    return 0;  // folders not kept open: all count as one
  }

  const Queue& queue_;
  const std::chrono::microseconds cost_;
  const bool sleeps_;
  std::vector<std::atomic<std::size_t>> firstRead_;
  std::vector<std::atomic<unsigned>> inFlight_, mostInFlight_;
  std::atomic<unsigned> inFlightAll_{0}, mostInFlightAll_{0}, measuredAfterCancel_{0};
  std::atomic<bool> cancelled_{false};
};

// Submits every file; returns the indices in the order they were handed on and,
// in measured, whether each was measured.
std::vector<std::size_t> RunPool(MeasurePool& pool, Queue& queue,
                                 const std::function<void(std::size_t handed)>& afterEach = {},
                                 std::vector<bool>* measured = nullptr) {
  std::vector<std::size_t> order;
  MeasurePool::ResultCallback onResult = [&](WalkedFile&& file, const MeasureResult& result) {
    order.push_back(std::stoul(file.fileName));
    if (result.ok) {
      EXPECT_EQ(result.info.pixelWidth, static_cast<double>(order.back()));
    }
    if (measured) measured->push_back(result.ok);
    if (afterEach) afterEach(order.size());
  };
  for (WalkedFile& file : queue.files) pool.Submit(WalkedFile(file), onResult);
  pool.Drain(onResult);
  return order;
}

std::vector<std::size_t> Iota(std::size_t count) {
  std::vector<std::size_t> out(count);
  for (std::size_t i = 0; i < count; ++i) out[i] = i;
  return out;
}

// Slow storage: every file makes its worker sleep. The pool grows towards its
// limit, opens files with the larger first read, spreads its requests over the
// folders, and still hands the results on in queue order.
TEST(MeasurePoolTest, SlowFilesGrowThePoolAndSpreadOverFolders) {
  test::TempDir dir;
  Queue queue = MakeQueue(dir.path(), 6, 40);
  FakeStorage storage(queue, 2ms, true);
  MeasurePool pool(32, 2, nullptr, storage.measurer());
  EXPECT_EQ(RunPool(pool, queue), Iota(queue.files.size()));
  EXPECT_GT(pool.threadsStarted(), 2u);
  for (std::size_t i = queue.files.size() / 2; i < queue.files.size(); ++i) {
    ASSERT_EQ(storage.firstRead(i), kMeasureSpreadFirstRead) << i;
  }
#ifndef _WIN32
  // More files in flight than any one folder had at a time.
  EXPECT_GT(storage.mostInFlight(), storage.mostInFlightOfOneFolder());
#endif
}

#ifndef _WIN32
// A busy machine: files take as long, but their workers only run (or wait for a
// core) and never sleep. More threads would not help; the pool stays as it
// started and keeps the small first read. (The Windows version of Tabulon has
// no per-thread count of sleeps and takes every slow file as waiting.)
TEST(MeasurePoolTest, BusyFilesThatNeverSleepKeepThePoolAsItStarted) {
  test::TempDir dir;
  Queue queue = MakeQueue(dir.path(), 2, 30);
  FakeStorage storage(queue, 1ms, false);
  MeasurePool pool(32, 2, nullptr, storage.measurer());
  EXPECT_EQ(RunPool(pool, queue), Iota(queue.files.size()));
  EXPECT_EQ(pool.threadsStarted(), 2u);
  for (std::size_t i = 0; i < queue.files.size(); ++i) {
    ASSERT_EQ(storage.firstRead(i), kMeasureSmallFirstRead) << i;
  }
}
#endif

// A cancel during a slow scan: the results so far are handed on in order, the
// files still waiting are never measured (only those already in flight end),
// and the rest come back as not measured.
TEST(MeasurePoolTest, CancelDuringASlowScanSkipsTheFilesStillWaiting) {
  test::TempDir dir;
  Queue queue = MakeQueue(dir.path(), 4, 100);
  FakeStorage storage(queue, 1ms, true);
  std::atomic<bool> cancel{false};
  MeasurePool pool(16, 2, &cancel, storage.measurer());
  std::vector<bool> measured;
  std::vector<std::size_t> order = RunPool(pool, queue, [&](std::size_t handed) {
    if (handed == 50) {
      storage.MarkCancelled();
      cancel = true;
    }
  }, &measured);
  EXPECT_EQ(order, Iota(queue.files.size()));
  EXPECT_EQ(std::count(measured.begin(), measured.begin() + 50, true), 50);
  // Files still waiting were skipped; only those in flight were measured after.
  EXPECT_GT(std::count(measured.begin() + 50, measured.end(), false), 0);
  EXPECT_LE(storage.measuredAfterCancel(), pool.threadsStarted());
}

}  // namespace
}  // namespace tabulon
