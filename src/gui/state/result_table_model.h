#pragma once
// The result table as a Qt model: cell texts for display, the row-colour map as
// background, the column titles as the horizontal header. It is the one way the
// window changes rows: each operation runs the table's own and tells the views
// with as few signals as the change allows.

#include <QAbstractTableModel>
#include <QTimer>

#include <filesystem>
#include <string>

#include "core/scan/scan_job.h"
#include "core/settings/app_settings.h"
#include "core/table/result_table.h"

namespace tabulon {

class ResultTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit ResultTableModel(QObject* parent = nullptr);

  // Read access; every change goes through the operations below.
  const ResultTable& table() const { return m_table; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // The editable columns of existing rows are editable.
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Qt::EditRole: CommitCellEdit with the text.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  // Unit, decimals and warning of settings, as tabulon-cli applies them too.
  void ApplySettings(const MainSettings& settings);

  // The display unit changes the titles of the width and height columns.
  void SetUnit(DisplayUnit unit);
  void SetAreaDecimals(int decimals) { m_table.SetAreaDecimals(decimals); }
  void SetAmountDecimals(int decimals) { m_table.SetAmountDecimals(decimals); }
  void SetAlert(bool on, int resolution);

  // Appends a picture row. Views learn of appended rows in batches: when control
  // returns to the event loop, or before any other operation runs.
  void AddPicture(ScannedPicture picture, std::string unitPrice);
  void FlushPendingRows();
  // Merges as the mode says (a model reset when rows go away), else UpdateTotals.
  void FinishBatch(MergeMode mode);

  void RefreshAllRows();
  // The totals with the rows added since they were last computed (no merge, no
  // full walk); emits totalsChanged.
  void UpdateTotalsOfAppendedRows();
  void UpdateTotals();
  void MarkLowResolutionRows();
  // Writes an edited cell as typed and recomputes what its column needs. For the
  // folder and file name cells, a text equal to what is shown keeps the original
  // bytes (names that are not UTF-8 stay openable).
  void CommitCellEdit(int row, int column, const QString& text);

  void ApplyPriceToSelectedRow(int row, const QString& unitPrice);
  void ApplyPriceToAllRows(const QString& unitPrice);
  void DeleteRow(int row);
  void ClearTable();
  // Returns the new row's index.
  int AddEmptyRow(const QString& unitPrice);

  // The text a cell shows (path bytes decoded for display).
  QString CellText(int row, int column) const;
  // Folder path joined with the file name; empty when either is empty.
  std::filesystem::path PicturePath(int row) const;

 Q_SIGNALS:
  // The three totals texts (and with them the row colours) were recomputed.
  void totalsChanged();
  // A typed text was not taken (a quantity above what a row holds); the cell
  // keeps its text and message says why.
  void editRefused(const QString& message);

 private:
  void EmitAllChanged();

  ResultTable m_table;
  // Rows the views know of; the table may hold more, not yet announced.
  int m_shownRows = 0;
  QTimer m_flushTimer;
};

}  // namespace tabulon
