#pragma once
// The result table as a Qt model: cell texts for display, the row-colour map as
// background, the column titles as the horizontal header.

#include <QAbstractTableModel>

#include "core/table/result_table.h"

namespace tabulon {

class ResultTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit ResultTableModel(QObject* parent = nullptr);

  ResultTable& table() { return m_table; }
  const ResultTable& table() const { return m_table; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // The display unit changes the titles of the width and height columns.
  void SetUnit(DisplayUnit unit);

 private:
  ResultTable m_table;
};

}  // namespace tabulon
