/*
 * Wraps ResultTable as a Qt table model whose visible row count, m_shownRows, can lag behind the
 * table. AddPicture appends to the table and arms a zero-interval single-shot timer;
 * FlushPendingRows then announces all the rows added since in one insert notification. Nearly
 * every other operation flushes first, so the row bounds it checks and the indexes it emits refer
 * to rows the views already know. After running the table's own operation, each method emits the
 * narrowest signal the change allows: one cell, one row, all cells, or a reset when merging
 * changes the rows. It then emits totalsChanged when the totals were recomputed.
 */
#include "gui/state/result_table_model.h"

#include <QColor>

#include "core/fs/path_text.h"
#include "core/scan/scanned_picture_row.h"
#include "core/settings/table_settings.h"
#include "core/table/result_columns.h"
#include "core/text/number_text.h"
#include "gui/app/path_io.h"

namespace tabulon {

namespace {

// These columns hold raw path bytes: they are decoded through DisplayText for display and keep
// their bytes on an unchanged edit.
bool IsPathBytesColumn(int column) {
  return column == kColFolderName || column == kColFileName || column == kColFolderPath;
}

// The columns whose text is read as a number.
bool IsNumberColumn(int column) {
  // Text committed to these columns is first turned into ASCII number text.
  return column == kColAmount || column == kColWidth || column == kColHeight ||
         column == kColQuantity || column == kColUnitPrice;
}

}  // namespace

ResultTableModel::ResultTableModel(QObject* parent) : QAbstractTableModel(parent) {
  m_flushTimer.setSingleShot(true);
  // With interval 0 the timer fires on the next pass of the event loop, so pictures added in one
  // call chain are announced together.
  m_flushTimer.setInterval(0);
  connect(&m_flushTimer, &QTimer::timeout, this, &ResultTableModel::FlushPendingRows);
}

int ResultTableModel::rowCount(const QModelIndex& parent) const {
  // Uses m_shownRows rather than the table's count, so views never see rows that have not been
  // announced.
  return parent.isValid() ? 0 : m_shownRows;
}

int ResultTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kResultColumnCount;
}

QString ResultTableModel::CellText(int row, int column) const {
  const std::string& text = m_table.cell(static_cast<std::size_t>(row), column);
  return IsPathBytesColumn(column) ? DisplayText(text) : QString::fromStdString(text);
}

QVariant ResultTableModel::data(const QModelIndex& index, int role) const {
  // Rows beyond m_shownRows exist in the table but are treated as absent.
  if (!index.isValid() || index.row() >= m_shownRows) return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole) return CellText(index.row(), index.column());
  if (role == Qt::BackgroundRole) {
    // A row without a colour gets the view's default background.
    if (auto c = m_table.RowColor(static_cast<std::size_t>(index.row()))) return QColor(c->r, c->g, c->b);
  }
  return {};
}

QVariant ResultTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
      section < kResultColumnCount)
    return QString::fromStdString(m_table.ColumnTitle(section));
  return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags ResultTableModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (index.isValid() && index.row() < m_shownRows && IsEditableColumn(index.column()))
    f |= Qt::ItemIsEditable;
  return f;
}

bool ResultTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid() || !IsEditableColumn(index.column())) return false;
  CommitCellEdit(index.row(), index.column(), value.toString());
  return true;
}

void ResultTableModel::ApplySettings(const MainSettings& settings) {
  ApplyTableSettings(m_table, settings);
  Q_EMIT headerDataChanged(Qt::Horizontal, kColWidth, kColHeight);
}

void ResultTableModel::SetUnit(DisplayUnit unit) {
  m_table.SetUnit(unit);
  Q_EMIT headerDataChanged(Qt::Horizontal, kColWidth, kColHeight);
}

void ResultTableModel::SetAlert(bool on, int resolution) {
  m_table.SetAlertColor(on);
  m_table.SetAlertResolution(resolution);
}

void ResultTableModel::EmitAllChanged() {
  // An empty table has no valid index range to report.
  if (m_shownRows > 0)
    Q_EMIT dataChanged(index(0, 0), index(m_shownRows - 1, kResultColumnCount - 1));
}

void ResultTableModel::AddPicture(ScannedPicture p, std::string unitPrice) {
  AddScannedPicture(m_table, std::move(p), std::move(unitPrice));
  // The timer is started only if it is idle, so a run of AddPicture calls shares one flush.
  if (!m_flushTimer.isActive()) m_flushTimer.start();
}

void ResultTableModel::FlushPendingRows() {
  // Stopping the timer keeps a pending timeout from flushing again after a direct call.
  m_flushTimer.stop();
  const int total = static_cast<int>(m_table.rowCount());
  // Example: the table holds 7 rows and 4 are shown, so rows 4 to 6 are inserted and m_shownRows
  // becomes 7.
  if (total <= m_shownRows) return;
  // The rows are already in the table; views see them from endInsertRows on.
  beginInsertRows(QModelIndex(), m_shownRows, total - 1);
  m_shownRows = total;
  endInsertRows();
}

void ResultTableModel::FinishBatch(MergeMode mode) {
  FlushPendingRows();
  // No merge means no rows removed, so recomputing the totals is enough and no reset is needed.
  if (mode == MergeMode::None) {
    UpdateTotals();
    return;
  }
  // Merging can take rows away, so views are reset instead of told row by row.
  beginResetModel();
  m_table.FinishBatch(mode);
  m_shownRows = static_cast<int>(m_table.rowCount());
  endResetModel();
  Q_EMIT totalsChanged();
}

void ResultTableModel::RefreshAllRows() {
  FlushPendingRows();
  m_table.RefreshAllRows();
  Q_EMIT headerDataChanged(Qt::Horizontal, kColWidth, kColHeight);
  EmitAllChanged();
  Q_EMIT totalsChanged();
}

void ResultTableModel::UpdateTotalsOfAppendedRows() {
  // The rows may still wait for the view: their colours are ready when they show.
  m_table.UpdateTotalsOfAppendedRows();
  Q_EMIT totalsChanged();
}

void ResultTableModel::UpdateTotals() {
  FlushPendingRows();
  m_table.UpdateTotals();
  EmitAllChanged();  // row colours
  Q_EMIT totalsChanged();
}

void ResultTableModel::MarkLowResolutionRows() {
  FlushPendingRows();
  m_table.MarkLowResolutionRows();
  EmitAllChanged();
}

void ResultTableModel::CommitCellEdit(int row, int column, const QString& text) {
  FlushPendingRows();
  // The bounds are checked after the flush, so a row that was just appended can be edited.
  if (row < 0 || row >= m_shownRows || column < 0 || column >= kResultColumnCount) return;
  const auto r = static_cast<std::size_t>(row);
  std::string bytes;
  // The check compares with the decoded text the cell shows. If they match, the stored bytes are
  // kept rather than the re-encoded text.
  if (IsPathBytesColumn(column) && text == CellText(row, column))
    bytes = m_table.cell(r, column);
  else
    bytes = text.toStdString();
  if (IsNumberColumn(column)) bytes = AsciiNumberText(bytes);
  // CellOnly and Refused return without totalsChanged; Totals and RowAndTotals fall through to
  // emit it.
  switch (m_table.CommitCellEdit(r, column, std::move(bytes))) {
    case EditEffect::CellOnly:
      Q_EMIT dataChanged(index(row, column), index(row, column));
      return;
    case EditEffect::Totals:
      Q_EMIT dataChanged(index(row, column), index(row, column));
      break;
    case EditEffect::RowAndTotals:
      Q_EMIT dataChanged(index(row, 0), index(row, kResultColumnCount - 1));
      break;
    case EditEffect::Refused:
      // The view shows the cell's old text again.
      Q_EMIT dataChanged(index(row, column), index(row, column));
      Q_EMIT editRefused(QString::fromUtf8(kQuantityTooLargeText));
      return;
  }
  Q_EMIT totalsChanged();
}

void ResultTableModel::ApplyPriceToSelectedRow(int row, const QString& unitPrice) {
  FlushPendingRows();
  if (row < 0 || row >= m_shownRows) return;
  m_table.ApplyPriceToSelectedRow(static_cast<std::size_t>(row), unitPrice.toStdString());
  // Every row is reported, because recomputed totals can change any row's colour.
  EmitAllChanged();
  Q_EMIT totalsChanged();
}

void ResultTableModel::ApplyPriceToAllRows(const QString& unitPrice) {
  FlushPendingRows();
  m_table.ApplyPriceToAllRows(unitPrice.toStdString());
  EmitAllChanged();
  Q_EMIT totalsChanged();
}

void ResultTableModel::DeleteRow(int row) {
  FlushPendingRows();
  if (row < 0 || row >= m_shownRows) return;
  // The begin call comes before the erase, so views are told while the row still exists.
  beginRemoveRows(QModelIndex(), row, row);
  m_table.EraseRow(static_cast<std::size_t>(row));
  m_shownRows = static_cast<int>(m_table.rowCount());
  endRemoveRows();
  // Then what DeleteRow does beyond the removal: totals, colours, numbers.
  m_table.UpdateTotals();
  // Runs after the erase, so the rows after the deleted one get their new numbers.
  m_table.RenumberRows();
  EmitAllChanged();
  Q_EMIT totalsChanged();
}

void ResultTableModel::ClearTable() {
  FlushPendingRows();
  // hadRows is taken before m_shownRows is zeroed, so endRemoveRows runs only when a begin was
  // emitted. totalsChanged is emitted even for an empty table.
  if (m_shownRows > 0) beginRemoveRows(QModelIndex(), 0, m_shownRows - 1);
  const bool hadRows = m_shownRows > 0;
  m_table.ClearTable();
  m_shownRows = 0;
  if (hadRows) endRemoveRows();
  Q_EMIT totalsChanged();
}

int ResultTableModel::AddEmptyRow(const QString& unitPrice) {
  FlushPendingRows();
  // After the flush m_shownRows equals the table's row count, so the new row lands at that index.
  beginInsertRows(QModelIndex(), m_shownRows, m_shownRows);
  const auto row = static_cast<int>(m_table.AddEmptyRow(unitPrice.toStdString()));
  m_shownRows = static_cast<int>(m_table.rowCount());
  endInsertRows();
  return row;
}

std::filesystem::path ResultTableModel::PicturePath(int row) const {
  // Rows that are not shown give an empty path.
  if (row < 0 || row >= m_shownRows) return {};
  const std::string& folder = m_table.cell(static_cast<std::size_t>(row), kColFolderPath);
  const std::string name = RowFileName(m_table.row(static_cast<std::size_t>(row)));
  if (folder.empty() || name.empty()) return {};
  return PathFromText(JoinPath(folder, name));
}

}  // namespace tabulon
