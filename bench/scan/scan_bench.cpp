// Scanning a picture tree end to end, on one thread and on all threads, next to
// a Pillow header walk (lazy Image.open) and `exiftool -r` over the same tree in
// the same run. The tree is read before the runs, so every run reads a warm cache.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/scan/scan_job.h"
#include "core/table/result_table.h"
#include "scan/scan_corpus.h"
#include "support/temp_dir.h"

namespace tabulon {
namespace {

using bench::RunProgram;
using Corpus = bench::ScanCorpus;
// Forwards to the process-wide corpus, so every benchmark in this program reads the same tree,
// which is written or counted only once, on first call.
const Corpus& TheCorpus() { return bench::TheScanCorpus(); }

// files_per_s is a rate counter: Google Benchmark divides the files read over all iterations by
// the elapsed time, so with the default 4000-file tree, 3 iterations count as 12000 files.
void SetCounters(benchmark::State& state) {
  const Corpus& corpus = TheCorpus();
  state.counters["files"] = static_cast<double>(corpus.counts.files);
  state.counters["files_per_s"] = benchmark::Counter(
      static_cast<double>(corpus.counts.files) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}

// state.range(0) becomes the thread count in the parameters; the registration below runs it with 1
// and with 0.
void BM_ScanTree(benchmark::State& state) {
  const Corpus& corpus = TheCorpus();
  ScanParameters parameters{corpus.root, true, static_cast<unsigned>(state.range(0))};
  for (auto _ : state) {
    // The vector is built inside the loop, so moving every picture into it is part of the timed
    // work.
    std::vector<ScannedPicture> pictures;
    ScanJob job(parameters);
    ScanResult result = job.Run([&](ScannedPicture&& p) { pictures.push_back(std::move(p)); });
    // A run that finds a different number of pictures stops with an error rather than report a
    // time for less work.
    if (result.picturesFound != corpus.counts.pictures) {
      state.SkipWithError("the scan missed pictures");
      return;
    }
    benchmark::DoNotOptimize(pictures.data());
  }
  // Reports what threadCount() gives for these parameters, so the Arg(0) run shows a real count
  // rather than 0; the job is built after the loop and is not timed.
  state.counters["threads"] = ScanJob(parameters).threadCount();
  SetCounters(state);
}

// The rows of the scan page's table: walk, measure, AddPictureRow, FinishBatch.
void BM_ScanToTable(benchmark::State& state) {
  const Corpus& corpus = TheCorpus();
  ScanParameters parameters{corpus.root, true, static_cast<unsigned>(state.range(0))};
  for (auto _ : state) {
    ResultTable table;
    ScanJob job(parameters);
    job.Run([&](ScannedPicture&& p) {
      table.AddPictureRow(std::move(p.folderLabel), std::move(p.fileName), std::move(p.folderPath),
                          p.info.widthCm, p.info.heightCm, p.info.pixelWidth, p.info.pixelHeight,
                          p.info.resolution, "50.00");
    });
    // The row count is checked only after FinishBatch, so a batch that loses rows while finishing
    // also fails.
    table.FinishBatch(MergeMode::None);
    if (table.rowCount() != corpus.counts.pictures) {
      state.SkipWithError("the scan missed pictures");
      return;
    }
    // Reading the totals keeps the finished table in use, so the work that fills it cannot be
    // optimized away.
    benchmark::DoNotOptimize(table.totalAmountText().data());
  }
  SetCounters(state);
}

void BM_PillowHeaderWalk(benchmark::State& state) {
  const Corpus& corpus = TheCorpus();
  // Files Pillow cannot open, such as the text files, raise an exception that is swallowed, so the
  // walk always reaches the end of the tree.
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
    // The root arrives as sys.argv[1]; the printed count goes to /dev/null through RunProgram.
    if (!RunProgram({"/usr/bin/python3", "-c", script, corpus.root})) {
      state.SkipWithError("python3 with Pillow did not run");
      return;
    }
  }
  // The rate uses the corpus's file count, as the scans do, so the figures can be set side by
  // side.
  SetCounters(state);
}

void BM_ExiftoolRecursive(benchmark::State& state) {
  const Corpus& corpus = TheCorpus();
  for (auto _ : state) {
    // -r walks subfolders and -q quiets the output; one iteration, since the tool is slow.
    if (!RunProgram({"/usr/bin/exiftool", "-r", "-q", corpus.root})) {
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
