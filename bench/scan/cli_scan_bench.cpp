// The whole scan as the command line runs it (walk, measure, rows, FinishBatch,
// JSON written to a file): the yardstick both scan benchmarks report beside their own.
#include <benchmark/benchmark.h>

#include "scan/scan_corpus.h"
#include "support/temp_dir.h"

namespace tabulon {
namespace {

void BM_CliScan(benchmark::State& state) {
  const bench::ScanCorpus& corpus = bench::TheScanCorpus();
  test::TempDir out;
  for (auto _ : state) {
    if (!bench::RunProgram({TABULON_CLI_PATH, "scan", "--subfolders", "--format", "json", "--output",
                            (out / "table.json").string(), corpus.root})) {
      state.SkipWithError("tabulon-cli scan failed");
      return;
    }
  }
  state.counters["files"] = static_cast<double>(corpus.counts.files);
}

BENCHMARK(BM_CliScan)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tabulon
