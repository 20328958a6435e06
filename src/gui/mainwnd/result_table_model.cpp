/*
 * Wraps a ResultTable as a flat Qt table model: cell text serves both display and editing, a row's
 * colour becomes its background, and column titles fill the horizontal header.
 */
#include "gui/mainwnd/result_table_model.h"

#include <QColor>

namespace tabulon {

ResultTableModel::ResultTableModel(QObject* parent) : QAbstractTableModel(parent) {}

int ResultTableModel::rowCount(const QModelIndex& parent) const {
  // A valid parent would mean children of a cell, which a flat table never has.
  return parent.isValid() ? 0 : static_cast<int>(m_table.rowCount());
}

int ResultTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kResultColumnCount;
}

QVariant ResultTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  auto row = static_cast<std::size_t>(index.row());
  if (role == Qt::DisplayRole || role == Qt::EditRole)
    return QString::fromStdString(m_table.cell(row, index.column()));
  if (role == Qt::BackgroundRole) {
    // Rows without a colour return nothing, so the view keeps its default background.
    if (auto c = m_table.RowColor(row)) return QColor(c->r, c->g, c->b);
  }
  return {};
}

QVariant ResultTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
      section < kResultColumnCount)
    return QString::fromStdString(m_table.ColumnTitle(section));
  // Vertical headers, other roles and out-of-range sections fall back to the base class.
  return QAbstractTableModel::headerData(section, orientation, role);
}

void ResultTableModel::SetUnit(DisplayUnit unit) {
  m_table.SetUnit(unit);
  // Views repaint the header titles from kColWidth through kColHeight, the columns whose titles
  // depend on the unit.
  Q_EMIT headerDataChanged(Qt::Horizontal, kColWidth, kColHeight);
}

}  // namespace tabulon
