/*
 * Reads the export's input straight from the widgets. BuildExportTable copies the view's model as
 * it is shown and adds the totals and customer name as given. CommitOpenEdit pushes an open
 * editor's text into the model, so calling it before BuildExportTable exports the typed value.
 */
#include "gui/export/export_source.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>

#include "core/table/result_columns.h"

namespace tabulon {

ExportTable BuildExportTable(const QTableView& view, const std::array<QString, 3>& totals,
                             const QString& customerName) {
  ExportTable table;
  const QAbstractItemModel* model = view.model();
  // With no model, the result is an empty table with no columns and no rows.
  if (!model) return table;

  // Model columns past kVisibleColumnCount are never exported, even when the model has more.
  const int columnCount = std::min(model->columnCount(), kVisibleColumnCount);
  for (int c = 0; c < columnCount; ++c) {
    // columns keeps the model's column numbers, so the row loop reads the cells under the same
    // titles. For example, with column 2 hidden, columns is 0, 1, 3, and so on.
    if (view.isColumnHidden(c) || view.columnWidth(c) <= 0) continue;
    table.columns.push_back(c);
    table.titles.push_back(model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
    table.widths.push_back(view.columnWidth(c));
  }

  const int rowCount = model->rowCount();
  // Every model row is exported, one cell per kept column, in the order of columns.
  table.rows.resize(static_cast<std::size_t>(rowCount));
  for (int r = 0; r < rowCount; ++r) {
    auto& cells = table.rows[static_cast<std::size_t>(r)];
    cells.reserve(table.columns.size());
    for (int c : table.columns)
      cells.push_back(model->data(model->index(r, c), Qt::DisplayRole).toString().toStdString());
  }

  table.totalQuantity = totals[0].toStdString();
  table.totalArea = totals[1].toStdString();
  table.totalAmount = totals[2].toStdString();
  table.customerName = customerName.toStdString();
  return table;
}

void CommitOpenEdit(QAbstractItemView& view) {
  const QModelIndex index = view.currentIndex();
  if (!index.isValid()) return;
  QWidget* editor = view.indexWidget(index);
  QAbstractItemDelegate* delegate = view.itemDelegateForIndex(index);
  // With no editor open at the current index, there is nothing to commit.
  if (!editor || !delegate) return;
  // The same path a focus change takes: the view writes the editor's value into
  // the model, then closes the editor.
  Q_EMIT delegate->commitData(editor);
  Q_EMIT delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

}  // namespace tabulon
