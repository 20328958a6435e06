// Scanning a picture tree end to end, on one thread and on all threads, next to
// a Pillow header walk (lazy Image.open) and `exiftool -r` over the same tree in
// the same run. The tree is written first, so every run reads a warm cache.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/scan/scan_job.h"
#include "core/table/result_table.h"
#include "scan/scan_corpus.h"
#include "support/temp_dir.h"

extern char** environ;

namespace tabulon {
namespace {

constexpr int kFolders = 40;
constexpr int kFilesPerFolder = 100;

struct Corpus {
  test::TempDir dir;
  bench::CorpusCounts counts;
  Corpus() { counts = bench::MakeScanCorpus(dir.path().string(), kFolders, kFilesPerFolder); }
};

const Corpus& TheCorpus() {
  static const Corpus corpus;
  return corpus;
}

void SetCounters(benchmark::State& state) {
  const Corpus& corpus = TheCorpus();
  state.counters["files"] = static_cast<double>(corpus.counts.files);
  state.counters["files_per_s"] = benchmark::Counter(
      static_cast<double>(corpus.counts.files) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}

void BM_ScanTree(benchmark::State& state) {
  const Corpus& corpus = TheCorpus();
  ScanParameters parameters{corpus.dir.path().string(), true, static_cast<unsigned>(state.range(0))};
  for (auto _ : state) {
    std::vector<ScannedPicture> pictures;
    ScanJob job(parameters);
    ScanResult result = job.Run([&](ScannedPicture&& p) { pictures.push_back(std::move(p)); });
    if (result.picturesFound != corpus.counts.pictures) {
      state.SkipWithError("the scan missed pictures");
      return;
    }
    benchmark::DoNotOptimize(pictures.data());
  }
  state.counters["threads"] = ScanJob(parameters).threadCount();
  SetCounters(state);
}

// The rows of the scan page's table: walk, measure, AddPictureRow, FinishBatch.
void BM_ScanToTable(benchmark::State& state) {
  const Corpus& corpus = TheCorpus();
  ScanParameters parameters{corpus.dir.path().string(), true, static_cast<unsigned>(state.range(0))};
  for (auto _ : state) {
    ResultTable table;
    ScanJob job(parameters);
    job.Run([&](ScannedPicture&& p) {
      table.AddPictureRow(std::move(p.folderLabel), std::move(p.fileName), std::move(p.folderPath),
                          p.info.widthCm, p.info.heightCm, p.info.pixelWidth, p.info.pixelHeight,
                          p.info.resolution, "50.00");
    });
    table.FinishBatch(MergeMode::None);
    if (table.rowCount() != corpus.counts.pictures) {
      state.SkipWithError("the scan missed pictures");
      return;
    }
    benchmark::DoNotOptimize(table.totalAmountText().data());
  }
  SetCounters(state);
}

// Runs a program with its output discarded; false when it could not run or failed.
bool RunProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_PillowHeaderWalk(benchmark::State& state) {
  const Corpus& corpus = TheCorpus();
  const std::string script =
      "import os, sys\n"
      "from PIL import Image\n"
      "n = 0\n"
      "for folder, dirs, files in os.walk(sys.argv[1]):\n"
      "    for name in files:\n"
      "        try:\n"
      "            with Image.open(os.path.join(folder, name)) as im:\n"
      "                w, h = im.size\n"
      "                dpi = im.info.get('dpi')\n"
      "                n += 1\n"
      "        except Exception:\n"
      "            pass\n"
      "print(n)\n";
  for (auto _ : state) {
    if (!RunProgram({"/usr/bin/python3", "-c", script, corpus.dir.path().string()})) {
      state.SkipWithError("python3 with Pillow did not run");
      return;
    }
  }
  SetCounters(state);
}

void BM_ExiftoolRecursive(benchmark::State& state) {
  const Corpus& corpus = TheCorpus();
  for (auto _ : state) {
    if (!RunProgram({"/usr/bin/exiftool", "-r", "-q", corpus.dir.path().string()})) {
      state.SkipWithError("exiftool did not run");
      return;
    }
  }
  SetCounters(state);
}

BENCHMARK(BM_ScanTree)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScanToTable)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PillowHeaderWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ExiftoolRecursive)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace tabulon
BENCHMARK_MAIN();
