// The scan page on the picture tree of bench_scan, next to tabulon-cli and to the
// same scan in process without a window, in the same run; and how long the
// window's event loop waited at most while the scan ran (a 5 ms timer asks).
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/scan/scan_job.h"
#include "core/table/result_table.h"
#include "gui/mainwnd/main_dlg.h"
#include "gui/state/result_table_model.h"
#include "gui/pages/scan_page_dlg.h"
#include "gui/state/main_state.h"
#include "scan/scan_corpus.h"
#include "support/temp_dir.h"

namespace tabulon {
namespace {

using bench::RunProgram;
using Corpus = bench::ScanCorpus;
const Corpus& TheCorpus() { return bench::TheScanCorpus(); }

void BM_GuiScan(benchmark::State& state) {
  const Corpus& corpus = TheCorpus();
  test::TempDir settings;
  double worstGapMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    CMainDlg window(settings.path(), {});
    window.show();
    auto* page = window.findChild<CScanPageDlg*>(QStringLiteral("scanPage"));
    page->findChild<QCheckBox*>(QStringLiteral("scanSubfolderBox"))->setChecked(true);
    page->SetFolder(std::filesystem::path(corpus.root));
    QEventLoop loop;
    QObject::connect(page, &CScanPageDlg::scanFinished, &loop, &QEventLoop::quit);
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
      worstGapMs = std::max(worstGapMs, sinceTick.nsecsElapsed() / 1e6);
      sinceTick.restart();
    });
    state.ResumeTiming();

    sinceTick.start();
    ticker.start();
    page->StartScan();
    loop.exec();
    ticker.stop();

    if (window.state().table().rowCount() != corpus.counts.pictures) {
      state.SkipWithError("the scan missed pictures");
      return;
    }
  }
  state.counters["files"] = static_cast<double>(corpus.counts.files);
  state.counters["worst_event_gap_ms"] = worstGapMs;
}

// The pipeline the command line runs, in process: walk, measure, rows, FinishBatch.
void BM_CoreScan(benchmark::State& state) {
  const Corpus& corpus = TheCorpus();
  for (auto _ : state) {
    ResultTable table;
    ScanJob job(ScanParameters{corpus.root, true, 0});
    job.Run([&](ScannedPicture&& p) {
      table.AddPictureRow(std::move(p.folderLabel), std::move(p.fileName), std::move(p.folderPath),
                          p.info.widthCm, p.info.heightCm, p.info.pixelWidth, p.info.pixelHeight,
                          p.info.resolution, "50.00");
    });
    table.FinishBatch(MergeMode::None);
    benchmark::DoNotOptimize(table.totalAmountText().data());
  }
  state.counters["files"] = static_cast<double>(corpus.counts.files);
}

BENCHMARK(BM_CoreScan)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GuiScan)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace tabulon
