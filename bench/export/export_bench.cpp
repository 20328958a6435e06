// Text and workbook export of a 100,000-row table: time, and the peak memory
// the export adds on top of the table (resident set high-water mark, reset
// through /proc/self/clear_refs before each run).
#include <malloc.h>

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "core/export/excel_export.h"
#include "core/export/text_export.h"
#include "support/temp_dir.h"

namespace tabulon {
namespace {

constexpr int kRows = 100000;

// The table is built once, on the first call, and shared by every later call and benchmark.
const ExportTable& BigTable() {
  static const ExportTable table = [] {
    ExportTable t;
    // Thirteen column indices, 0 to 12, one for each title below.
    for (int c = 0; c <= 12; ++c) t.columns.push_back(c);
    t.titles = {"序号", "文件夹名", "文件名", "金额", "宽(cm)", "高(cm)", "数量",
                "像素尺寸", "分辨率", "色深", "面积(㎡)", "单价(元/㎡)", "文件路径"};
    t.rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
      std::string n = std::to_string(i + 1);
      // Rows come in batches of 100 per folder: row 250 goes to folder "第2批".
      t.rows.push_back({n, "客户照片/2024-05/第" + std::to_string(i / 100) + "批",
                        "IMG_" + n + ".jpg", "4.84", "25.40", "38.10", "1", "3000×4500", "300",
                        "24位", "0.0968", "50.00",
                        "/home/shop/客户照片/2024-05/第" + std::to_string(i / 100) + "批"});
    }
    // The totals agree with the rows: 100,000 × 0.0968 ㎡ = 9680 ㎡, and 9680 × 50.00 = 484,000,
    // which is also 100,000 × 4.84.
    t.totalQuantity = std::to_string(kRows);
    t.totalArea = "9680.0000";
    t.totalAmount = "484000.00";
    t.customerName = "照相馆";
    return t;
  }();
  return table;
}

// Returns the number after the key in /proc/self/status (in kB), or -1 when no line starts with
// the key.
long StatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
  return -1;
}

// Runs fn once and returns how far the resident set rose above where it started.
template <typename Fn>
double PeakMiB(Fn fn) {
  // Hands freed heap back to the system first, so the starting resident set is as low as it can
  // be.
  malloc_trim(0);
  // Writing 5 to clear_refs resets VmHWM to the current resident set, so the VmHWM read afterwards
  // is this run's peak alone.
  std::ofstream("/proc/self/clear_refs") << "5";
  long before = StatusKb("VmRSS:");
  fn();
  long peak = StatusKb("VmHWM:");
  return (peak - before) / 1024.0;
}

template <typename Fn>
void Run(benchmark::State& state, Fn fn) {
  // Builds the table before the measurement, so its memory falls in the baseline and not in the
  // peak.
  BigTable();
  // One extra, untimed run gives the peak; the timed iterations follow it.
  double peak = PeakMiB(fn);
  for (auto _ : state) fn();
  state.counters["peak_MiB"] = peak;
  state.counters["rows"] = kRows;
}

void BM_BuildTextExport(benchmark::State& state) {
  Run(state, [] { benchmark::DoNotOptimize(BuildTextExport(BigTable())); });
}

void BM_ExportText(benchmark::State& state) {
  test::TempDir dir;
  Run(state, [&] {
    if (!ExportText(BigTable(), dir / "out.txt")) state.SkipWithError("export failed");
  });
}

void BM_ExportExcel(benchmark::State& state) {
  test::TempDir dir;
  Run(state, [&] {
    if (!ExportExcel(BigTable(), dir / "out.xlsx")) state.SkipWithError("export failed");
  });
}

BENCHMARK(BM_BuildTextExport)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ExportText)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ExportExcel)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace tabulon

BENCHMARK_MAIN();
