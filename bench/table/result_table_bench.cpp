// The result table's operations on 100,000 rows, half of them sharing 100 sizes.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <string>

#include "core/table/result_table.h"
#include "table/bench_rows.h"

namespace tabulon {
namespace {

using bench::kRows;

// Built once on first use; the benchmarks copy it, so each starts from the same unfinished 100,000
// rows.
const ResultTable& Prepared() {
  static const ResultTable table = [] {
    ResultTable t;
    bench::AppendBenchRows(t);
    return t;
  }();
  return table;
}

void BM_AppendRows(benchmark::State& state) {
  for (auto _ : state) {
    auto table = std::make_unique<ResultTable>();
    // Uses glibc's mallinfo2: bytes in use in the heap arenas plus bytes held in mmapped blocks.
    const auto heap = [] {
      const struct mallinfo2 m = mallinfo2();
      return static_cast<double>(m.uordblks + m.hblkhd);
    };
    // The table object is allocated before this reading, so only the rows' growth is counted.
    const double before = heap();
    bench::AppendBenchRows(*table);
    state.PauseTiming();
    // Heap bytes of the rows (cells, their texts, the row vector) per cell.
    const double perCell = (heap() - before) / (kRows * kResultColumnCount);
    state.counters["heap_bytes_per_cell"] = perCell;
    // Freed while timing is paused, so the release is not measured.
    table.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AppendRows)->Unit(benchmark::kMillisecond);

void BM_FinishBatch(benchmark::State& state) {
  const auto mode = static_cast<MergeMode>(state.range(0));
  std::size_t rows = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The copy is made while paused, so only FinishBatch is timed.
    auto table = std::make_unique<ResultTable>(Prepared());
    state.ResumeTiming();
    table->FinishBatch(mode);
    rows = table->rowCount();
    state.PauseTiming();
    table.reset();
    state.ResumeTiming();
  }
  // The last iteration's count shows how many rows the merge mode kept.
  state.counters["rows_left"] = static_cast<double>(rows);
}
BENCHMARK(BM_FinishBatch)
    ->ArgName("mode")
    ->Arg(static_cast<int>(MergeMode::None))
    ->Arg(static_cast<int>(MergeMode::SameSize))
    ->Arg(static_cast<int>(MergeMode::SameSizeInFolder))
    ->Unit(benchmark::kMillisecond);

void BM_UpdateTotals(benchmark::State& state) {
  ResultTable table = Prepared();
  table.SetAlertColor(true);
  for (auto _ : state) table.UpdateTotals();
  benchmark::DoNotOptimize(table.totalAmountText());
}
BENCHMARK(BM_UpdateTotals)->Unit(benchmark::kMillisecond);

void BM_RefreshAllRows(benchmark::State& state) {
  ResultTable table = Prepared();
  bool metres = false;
  for (auto _ : state) {
    // The unit alternates, so every refresh follows a real unit change.
    metres = !metres;
    table.SetUnit(metres ? DisplayUnit::Metre : DisplayUnit::Centimetre);
    table.RefreshAllRows();
  }
}
BENCHMARK(BM_RefreshAllRows)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tabulon

BENCHMARK_MAIN();
