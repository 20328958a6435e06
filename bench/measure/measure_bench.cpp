// Files per second for MeasurePicture over a corpus folder, against the I/O
// floor (open, read the first 4 KiB, close) and reading 64 KiB of every file;
// warm and cold cache, one thread and all cores.
// TABULON_BENCH_CORPUS=DIR bench_measure  (bench/measure/run.sh sets it up)
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/measure/measure_picture.h"

namespace {

const std::vector<std::filesystem::path>& Corpus() {
  static const std::vector<std::filesystem::path> files = [] {
    std::vector<std::filesystem::path> list;
    const char* dir = std::getenv("TABULON_BENCH_CORPUS");
    if (!dir) return list;
    for (const auto& e : std::filesystem::directory_iterator(dir)) list.push_back(e.path());
    return list;
  }();
  return files;
}

// Drops the cached pages of every file of the corpus.
void DropCache() {
  for (const auto& p : Corpus()) {
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
  }
}

bool ReadPrefix(const std::filesystem::path& p, std::size_t bytes) {
  int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::vector<char> buffer(bytes);
  ssize_t got = ::read(fd, buffer.data(), bytes);
  ::close(fd);
  return got > 0;
}

enum Mode { kMeasure, kBare4K, kRead64K };

// Works through the corpus with the given number of threads; returns successes.
long RunOnce(Mode mode, int threads) {
  const auto& files = Corpus();
  std::atomic<std::size_t> next{0};
  std::atomic<long> ok{0};
  auto worker = [&] {
    long mine = 0;
    for (std::size_t i; (i = next.fetch_add(1)) < files.size();) {
      if (mode == kMeasure) {
        tabulon::PictureInfo info;
        mine += tabulon::MeasurePicture(files[i], info);
      } else {
        mine += ReadPrefix(files[i], mode == kBare4K ? 4096 : 65536);
      }
    }
    ok += mine;
  };
  if (threads == 1) {
    worker();
  } else {
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
  }
  return ok;
}

// Arguments: mode, cold (0/1), threads.
void BM_Corpus(benchmark::State& state) {
  auto mode = static_cast<Mode>(state.range(0));
  bool cold = state.range(1) != 0;
  int threads = static_cast<int>(state.range(2));
  if (Corpus().empty()) {
    state.SkipWithError("set TABULON_BENCH_CORPUS to a corpus folder");
    return;
  }
  // A warm run starts from a filled cache.
  long ok = cold ? 0 : RunOnce(mode, threads);
  for (auto _ : state) {
    if (cold) {
      state.PauseTiming();
      DropCache();
      state.ResumeTiming();
    }
    ok = RunOnce(mode, threads);
    benchmark::DoNotOptimize(ok);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(Corpus().size()));
  state.counters["measured"] = static_cast<double>(ok);
}

void Args(benchmark::internal::Benchmark* b) {
  int cores = static_cast<int>(std::thread::hardware_concurrency());
  if (cores < 1) cores = 1;
  for (int mode : {kMeasure, kBare4K, kRead64K}) {
    for (int cold : {0, 1}) {
      b->Args({mode, cold, 1});
      if (cores > 1) b->Args({mode, cold, cores});
    }
  }
  b->ArgNames({"mode", "cold", "threads"})->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Corpus)->Apply(Args);

}  // namespace

BENCHMARK_MAIN();
