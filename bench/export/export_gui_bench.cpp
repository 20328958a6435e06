// Building the export input of a 100,000-row table as the export menu commands
// do before writing: from the state's table and stored column widths, offscreen.
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

#include "core/export/export_from_table.h"
#include "gui/state/result_table_model.h"
#include "gui/state/main_state.h"
#include "table/bench_rows.h"

namespace tabulon {
namespace {

void BM_BuildExportTableFromState(benchmark::State& state) {
  QTemporaryDir settings;
  MainState main(std::filesystem::path(settings.path().toStdString()));
  bench::AppendBenchRows(main.model());
  main.model().FinishBatch(MergeMode::None);
  main.SetCustomerName(QStringLiteral("照相馆"));
  for (auto _ : state) {
    ExportTable t = ExportTableFromResultTable(main.table(), main.settings().columnWidths,
                                               main.customerName().toStdString());
    benchmark::DoNotOptimize(t);
  }
  state.counters["rows"] = bench::kRows;
}
BENCHMARK(BM_BuildExportTableFromState)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tabulon
