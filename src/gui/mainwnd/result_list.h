#pragma once
// The result list: a table view over the result table model with single, full-row
// selection, grid lines and a fixed row height. A column is hidden by giving it
// width 0 and by nothing else. Cells are edited in place through the model: a
// left-button double-click on an editable cell opens the editor over that cell;
// Enter, a mouse button pressed anywhere outside the editor, a scroll, a column
// resize, a wheel turn in the window or the editor losing the focus commits it,
// Escape reverts it.

#include <QTableView>

#include "core/settings/app_settings.h"

class QAction;
class QMenu;

namespace tabulon {

class CellEditDelegate;
class CellEditor;

class CResultList : public QTableView {
  Q_OBJECT

 public:
  static constexpr int kRowHeight = 18;

  explicit CResultList(QWidget* parent = nullptr);
  ~CResultList() override;

  void setModel(QAbstractItemModel* model) override;

  int ColumnWidth(int column) const;
  // Width 0 hides the column; any other width shows it at that width.
  void SetColumnWidth(int column, int width);

  // Widths of columns 1 to 12, as they are stored.
  void ApplyStoredWidths(const StoredColumnWidths& widths);

  // Opens the editor over an editable cell of an existing row; anything else does
  // nothing.
  void BeginCellEdit(int row, int column);
  // Writes the editor's text into its cell exactly as typed (through the model's
  // setData) and closes the editor; nothing when closed.
  void CommitCellEdit();
  // Closes the editor and leaves the cell as it was.
  void CancelCellEdit();
  bool isEditing() const;
  // The one editor; hidden while no cell is edited.
  CellEditor* cellEditor() const;

  // The selected row, or -1.
  int SelectedRow() const;
  // Scrolls so that a row is wholly visible, also right after it was appended.
  void ScrollToRow(int row);

  // The whole text of the cell at a point of the viewport when the cell shows
  // only part of it (its tooltip); empty otherwise.
  QString CutCellText(QPoint viewportPos) const;

  // The row context menu and its two commands.
  QMenu* rowMenu() const { return m_rowMenu; }
  QAction* openFileAction() const { return m_openFile; }
  QAction* openFolderAction() const { return m_openFolder; }

 protected:
  bool viewportEvent(QEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  CellEditDelegate* m_delegate = nullptr;
  QPersistentModelIndex m_editIndex;
  // While an edit is open the list watches the whole program's input (an
  // application event filter), so that a click or a wheel turn elsewhere
  // commits it before that input does anything.
  void WatchInput(bool on);
  bool m_watchingInput = false;
  QMenu* m_rowMenu = nullptr;
  QAction* m_openFile = nullptr;
  QAction* m_openFolder = nullptr;
};

}  // namespace tabulon
