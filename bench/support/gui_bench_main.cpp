// The main of the Google Benchmark programs over the window program: an offscreen
// application (unless QT_QPA_PLATFORM names another platform) prepared as the
// program prepares itself, then the benchmarks the command line selects.
#include <QApplication>

#include <benchmark/benchmark.h>

#include "gui/app/stat_app.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  tabulon::CStatApp::PrepareProcess();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
