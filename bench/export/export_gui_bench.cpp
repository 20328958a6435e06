// Reading a 100,000-row list through its model into the export input, as the
// export menu commands do before writing.
#include <QApplication>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/table/result_row.h"
#include "gui/export/export_source.h"

namespace tabulon {
namespace {

constexpr int kRows = 100000;

// Converts cells on every call, as the result table model does.
class RowsModel : public QAbstractTableModel {
 public:
  explicit RowsModel(std::vector<ResultRow> rows) : rows_(std::move(rows)) {}
  int rowCount(const QModelIndex& = QModelIndex()) const override { return int(rows_.size()); }
  int columnCount(const QModelIndex& = QModelIndex()) const override { return kResultColumnCount; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    return QString::fromStdString(rows_[std::size_t(index.row())][index.column()]);
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    return QString::fromUtf8(kResultColumns[std::size_t(section)].title.data(),
                             qsizetype(kResultColumns[std::size_t(section)].title.size()));
  }

 private:
  std::vector<ResultRow> rows_;
};

void BM_BuildExportTableFromView(benchmark::State& state) {
  std::vector<ResultRow> rows(kRows);
  for (int i = 0; i < kRows; ++i) {
    std::string n = std::to_string(i + 1);
    rows[std::size_t(i)].cells = {n, "客户照片/2024-05", "IMG_" + n + ".jpg", "4.84", "25.40", "38.10",
                                  "1", "3000×4500", "300", "24位", "0.0968", "50.00",
                                  "/home/shop/客户照片/2024-05", "25.40", "38.10"};
  }
  RowsModel model(std::move(rows));
  QTableView view;
  view.setModel(&model);
  for (auto _ : state) {
    ExportTable t = BuildExportTable(view, {QStringLiteral("100000"), QStringLiteral("9680.0000"),
                                            QStringLiteral("484000.00")},
                                     QStringLiteral("照相馆"));
    benchmark::DoNotOptimize(t);
  }
  state.counters["rows"] = kRows;
}
BENCHMARK(BM_BuildExportTableFromView)->Unit(benchmark::kMillisecond)->Iterations(3);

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
