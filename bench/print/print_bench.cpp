// Printing a 10,000-row table: laying the job out, writing the PDF, opening the
// print preview and paging through it (offscreen).
#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <string>

#include "core/print/print_from_table.h"
#include "core/table/result_columns.h"
#include "gui/print/print_command.h"
#include "gui/print/preview_page_view.h"
#include "gui/print/preview_window.h"
#include "gui/print/print_frm.h"
#include "qtprint/pdf_output.h"

namespace tabulon {
namespace {

constexpr int kRows = 10000;

// All 13 columns, narrowed so that the table fits an A4 page.
PrintJobInput Input() {
  PrintJobInput in;
  for (int c = 0; c < kVisibleColumnCount; ++c) {
    in.table.columns.push_back(c);
    in.table.titles.emplace_back(kResultColumns[static_cast<std::size_t>(c)].title);
    in.table.widths.push_back(c == 0 ? 40 : 56);
  }
  for (int r = 0; r < kRows; ++r) {
    in.table.rows.push_back({std::to_string(r + 1), "2026-12-12 客户照片", "IMG_" + std::to_string(100000 + r) + ".jpg",
                             "4.84", "25.40", "38.10", "1", "3000*4500", "300", "24", "0.0968", "50.00",
                             "/home/shop/orders/2026-12-12 客户照片"});
  }
  in.table.totalAmount = "48400.00";
  in.table.totalQuantity = "10000";
  in.table.totalArea = "968.0000";
  in.table.customerName = "星光影楼";
  in.title = "冲印对账单";
  in.footer = "某某图文 电话 0755-1234567";
  return in;
}

const PrintJobInput& SharedInput() {
  static const PrintJobInput input = Input();
  return input;
}

// A canvas that measures the sample text as the Qt canvas does and draws nothing.
class NullCanvas : public PrintCanvas {
 public:
  int TextHeight(const PrintFont&, std::string_view) override { return 37; }
  // A CJK character of 10.5 points is about 3.7 mm wide, others about half that.
  int TextWidth(const PrintFont& font, std::string_view text) override {
    int w = 0;
    for (char c : text) w += static_cast<unsigned char>(c) < 0x80 ? 19 : 12;
    return w * font.size / 105;
  }
  void DrawText(const PrintRect&, std::string_view, const PrintFont&, PrintAlign) override { ++texts; }
  void DrawLine(int, int, int, int) override {}
  long texts = 0;
};

void BM_BuildAndLayOut(benchmark::State& state) {
  int pages = 0;
  for (auto _ : state) {
    PrintJob job = BuildPrintJob(SharedInput());
    NullCanvas canvas;
    pages = job.LayOutPages(canvas, 2100, 2970);
    benchmark::DoNotOptimize(job);
  }
  state.counters["pages"] = pages;
}
BENCHMARK(BM_BuildAndLayOut)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WritePdf(benchmark::State& state) {
  int pages = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    PrintJob job = BuildPrintJob(SharedInput());
    std::string pdf = BuildPrintPdf(job, {}, SharedInput().title, &pages);
    bytes = pdf.size();
    benchmark::DoNotOptimize(pdf);
  }
  state.counters["pages"] = pages;
  state.counters["MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_WritePdf)->Unit(benchmark::kMillisecond)->Iterations(2);

// Events until the preview has drawn a page, at most 10 s.
void WaitForFirstPage(const PreviewPageView* view) {
  QElapsedTimer waited;
  waited.start();
  while (view->pagesDrawn() == 0 && waited.elapsed() < 10000) QApplication::processEvents();
}

// From the print command to the preview showing page 1 (laid out, shown, drawn).
void BM_OpenPreview(benchmark::State& state) {
  QWidget window;
  window.show();
  int pages = 0;
  long drawn = 0;
  for (auto _ : state) {
    CPrintFrm* frame = RunPrintCommand(SharedInput(), &window);
    const PreviewPageView* view = frame->preview()->pageView();
    WaitForFirstPage(view);
    pages = view->pageCount();
    drawn = view->pagesDrawn();
    state.PauseTiming();
    frame->preview()->close();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["pages"] = pages;
  state.counters["drawn"] = static_cast<double>(drawn);
}
BENCHMARK(BM_OpenPreview)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// One step to the next page in the open preview, drawn.
void BM_PreviewNextPage(benchmark::State& state) {
  QWidget window;
  window.show();
  CPrintFrm* frame = RunPrintCommand(SharedInput(), &window);
  PreviewPageView* view = frame->preview()->pageView();
  WaitForFirstPage(view);
  int page = 1;
  for (auto _ : state) {
    page = page % view->pageCount() + 1;
    view->ShowPage(page);
    view->viewport()->repaint();
    QApplication::processEvents();
  }
  frame->preview()->close();
  QApplication::processEvents();
}
BENCHMARK(BM_PreviewNextPage)->Unit(benchmark::kMillisecond)->Iterations(50)->UseRealTime();

}  // namespace
}  // namespace tabulon
