// The result model delivering 100,000 rows to the result list, offscreen: the
// rows appended and shown, then scrolling through them.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>

#include <random>
#include <string>

#include "gui/mainwnd/result_list.h"
#include "gui/state/result_table_model.h"
#include "table/bench_rows.h"

namespace tabulon {
namespace {

// Appending a batch and ending it, until the view has painted its last rows.
void BM_AppendToView(benchmark::State& state) {
  const auto mode = static_cast<MergeMode>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto* model = new ResultTableModel;
    auto* view = new CResultList;
    view->setModel(model);
    view->resize(1000, 600);
    view->show();
    QApplication::processEvents();
    state.ResumeTiming();

    bench::AppendBenchRows(*model);
    model->FinishBatch(mode);
    view->ScrollToRow(model->rowCount() - 1);
    view->viewport()->repaint();

    state.PauseTiming();
    delete view;
    delete model;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AppendToView)
    ->ArgName("mode")
    ->Arg(static_cast<int>(MergeMode::None))
    ->Arg(static_cast<int>(MergeMode::SameSize))
    ->Unit(benchmark::kMillisecond);

// One scroll step to a random place and its repaint.
void BM_ScrollStep(benchmark::State& state) {
  ResultTableModel model;
  CResultList view;
  view.setModel(&model);
  view.resize(1000, 600);
  view.show();
  bench::AppendBenchRows(model);
  model.FinishBatch(MergeMode::None);
  QApplication::processEvents();
  QScrollBar* bar = view.verticalScrollBar();
  std::mt19937 rng(1);
  for (auto _ : state) {
    bar->setValue(std::uniform_int_distribution<int>(0, bar->maximum())(rng));
    view.viewport()->repaint();
  }
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tabulon
