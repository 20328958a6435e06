#pragma once
// The result list: a table view over the result table model with single, full-row
// selection, grid lines and a fixed row height. A column is hidden by giving it
// width 0 and by nothing else.

#include <QTableView>

#include <array>

namespace tabulon {

class CResultList : public QTableView {
  Q_OBJECT

 public:
  static constexpr int kRowHeight = 18;

  explicit CResultList(QWidget* parent = nullptr);

  void setModel(QAbstractItemModel* model) override;

  int ColumnWidth(int column) const;
  // Width 0 hides the column; any other width shows it at that width.
  void SetColumnWidth(int column, int width);

  // Widths of columns 1 to 12, as they are stored.
  std::array<int, 12> StoredColumnWidths() const;
  void ApplyStoredColumnWidths(const std::array<int, 12>& widths);
};

}  // namespace tabulon
