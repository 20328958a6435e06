// Reading a 100,000-row result list into the export input, as the export menu
// commands do before writing: the real model and list, offscreen.
#include <QApplication>

#include <benchmark/benchmark.h>

#include <string>

#include "gui/export/export_source.h"
#include "gui/mainwnd/result_list.h"
#include "gui/mainwnd/result_table_model.h"

namespace tabulon {
namespace {

constexpr int kRows = 100000;

void BM_BuildExportTableFromList(benchmark::State& state) {
  ResultTableModel model;
  for (int r = 0; r < kRows; ++r)
    model.AddPictureRow("2026-12-12 客户照片", "IMG_" + std::to_string(100000 + r) + ".jpg",
                        "/home/shop/orders/2026-12-12 客户照片", 25.4, 38.1, 3000, 4500, 300, "50.00");
  model.FinishBatch(MergeMode::None);
  CResultList view;
  view.setModel(&model);
  for (auto _ : state) {
    ExportTable t = BuildExportTable(view, {QStringLiteral("100000"), QStringLiteral("9680.0000"),
                                            QStringLiteral("484000.00")},
                                     QStringLiteral("照相馆"));
    benchmark::DoNotOptimize(t);
  }
  state.counters["rows"] = kRows;
}
BENCHMARK(BM_BuildExportTableFromList)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tabulon

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
