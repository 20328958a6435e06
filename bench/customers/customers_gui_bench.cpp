// The customer list of 600,000 customers from the window's side, offscreen:
// opening the customer dialog until its rows show (and the longest wait of the
// event loop meanwhile), closing it without a change and after one, and one
// choice from the customer selector.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <memory>

#include "core/fs/atomic_file.h"
#include "customers/customer_list_corpus.h"
#include "gui/customers/customer_dlg.h"
#include "gui/customers/customer_list_view.h"
#include "gui/customers/customer_prompts.h"
#include "gui/state/main_state.h"
#include "support/temp_dir.h"

namespace tabulon {
namespace {

// Says nothing and answers no file dialog.
class SilentPrompts : public CustomerPrompts {
 public:
  QString AskExportPath() override { return {}; }
  QString AskImportPath() override { return {}; }
  void ShowMessage(QWidget*, QMessageBox::Icon, const QString&) override { ++messages; }
  int messages = 0;
};

struct StoredList {
  test::TempDir dir;
  std::filesystem::path file = dir / "CustomInfo.dat";
  std::string bytes = bench::CustomerListBytes();
  StoredList() { WriteFileAtomically(file, bytes); }
};

StoredList& TheList() {
  static StoredList list;
  return list;
}

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The longest waits of the event loop while the dialog reads its list: between
// ticks of a 5 ms timer, in wall time (which a busy machine stretches) and in
// the window thread's own CPU time (what the program kept it busy with).
struct Gaps {
  double wallMs = 0;
  double windowThreadCpuMs = 0;
};

// Runs the event loop until the dialog has read its list.
bool WaitForRows(CCustomerDlg& dlg, Gaps& gaps) {
  QEventLoop loop;
  QObject::connect(&dlg, &CCustomerDlg::listLoaded, &loop, &QEventLoop::quit);
  QElapsedTimer sinceTick;
  double cpuAtTick = ThreadCpuMs();
  const auto tick = [&] {
    gaps.wallMs = std::max(gaps.wallMs, sinceTick.nsecsElapsed() / 1e6);
    const double cpu = ThreadCpuMs();
    gaps.windowThreadCpuMs = std::max(gaps.windowThreadCpuMs, cpu - cpuAtTick);
    cpuAtTick = cpu;
    sinceTick.restart();
  };
  QTimer ticker;
  ticker.setInterval(5);
  QObject::connect(&ticker, &QTimer::timeout, tick);
  QTimer deadline;
  deadline.setSingleShot(true);
  QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
  sinceTick.start();
  ticker.start();
  deadline.start(300000);
  if (dlg.IsLoading()) loop.exec();
  tick();
  return !dlg.IsLoading();
}

void BM_OpenCustomerDialog(benchmark::State& state) {
  StoredList& list = TheList();
  SilentPrompts prompts;
  Gaps gaps;
  for (auto _ : state) {
    auto dlg = std::make_unique<CCustomerDlg>(list.file, nullptr, &prompts);
    dlg->show();
    if (!WaitForRows(*dlg, gaps) || dlg->Records().size() != bench::kCustomers) {
      state.SkipWithError("the list was not read");
      return;
    }
    // The rows drawn.
    dlg->findChild<CustomerListView*>()->viewport()->repaint();
    state.PauseTiming();
    dlg.reset();
    state.ResumeTiming();
  }
  state.counters["customers"] = bench::kCustomers;
  state.counters["worst_event_gap_ms"] = gaps.wallMs;
  state.counters["worst_gap_window_cpu_ms"] = gaps.windowThreadCpuMs;
}

// Closing and destroying the dialog; with changed = 1 a row was added first, so
// the list is written.
void BM_CloseCustomerDialog(benchmark::State& state) {
  StoredList& list = TheList();
  const bool changed = state.range(0) != 0;
  SilentPrompts prompts;
  for (auto _ : state) {
    state.PauseTiming();
    WriteFileAtomically(list.file, list.bytes);
    auto dlg = std::make_unique<CCustomerDlg>(list.file, nullptr, &prompts);
    dlg->show();
    Gaps gaps;
    if (!WaitForRows(*dlg, gaps)) {
      state.SkipWithError("the list was not read");
      return;
    }
    if (changed) {
      dlg->findChild<QLineEdit*>(QStringLiteral("nameEdit"))->setText(QStringLiteral("新客户"));
      dlg->findChild<QLineEdit*>(QStringLiteral("priceEdit"))->setText(QStringLiteral("30"));
      dlg->findChild<QPushButton*>(QStringLiteral("addButton"))->click();
    }
    state.ResumeTiming();
    dlg->close();
    dlg.reset();
  }
  if (prompts.messages != 0) state.SkipWithError("the dialog complained");
  state.counters["customers"] = bench::kCustomers;
}

// One choice from the selector, the list read before (as the selector's worker
// does); with stale = 1 the file was replaced before each choice, which reads it
// again.
void BM_ChooseCustomer(benchmark::State& state) {
  StoredList& list = TheList();
  const bool stale = state.range(0) != 0;
  WriteFileAtomically(list.file, list.bytes);
  MainState main(list.dir.path());
  const QString last = QString::fromStdString(bench::CustomerName(bench::kCustomers - 1));
  if (!main.ChooseCustomer(last)) state.SkipWithError("no such customer");
  for (auto _ : state) {
    if (stale) {
      state.PauseTiming();
      WriteFileAtomically(list.file, list.bytes);
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(main.ChooseCustomer(last));
  }
  state.counters["customers"] = bench::kCustomers;
}

// CPU: every thread's, the worker's reading included.
BENCHMARK(BM_OpenCustomerDialog)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(3);
BENCHMARK(BM_CloseCustomerDialog)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ChooseCustomer)->Arg(0)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ChooseCustomer)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace tabulon
