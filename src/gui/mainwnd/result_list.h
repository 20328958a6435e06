#pragma once
// The result list: a table view over the result table model with single, full-row
// selection, grid lines and a fixed row height. A column is hidden by giving it
// width 0 and by nothing else. It carries the in-place cell editor: a double-click
// on an editable cell opens it over that cell; a click in the list, a scroll, a
// wheel turn anywhere in the window or the editor losing the focus commits it.

#include <QTableView>

#include <array>

class QAction;
class QMenu;

namespace tabulon {

class CCellEditor;
class ResultTableModel;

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
  std::array<int, 12> StoredColumnWidths() const;
  void ApplyStoredColumnWidths(const std::array<int, 12>& widths);

  // Opens the editor over an editable cell of an existing row; anything else does
  // nothing.
  void BeginCellEdit(int row, int column);
  // Writes the editor's text into its cell exactly as typed; nothing when closed.
  void CommitCellEdit();
  // Closes the editor and leaves the cell as it was.
  void CancelCellEdit();
  bool isEditing() const { return m_editing; }
  CCellEditor* cellEditor() const { return m_editor; }

  // The selected row, or -1.
  int SelectedRow() const;
  // Scrolls so that a row is wholly visible, also right after it was appended.
  void ScrollToRow(int row);

  // The row context menu and its two commands.
  QMenu* rowMenu() const { return m_rowMenu; }
  QAction* openFileAction() const { return m_openFile; }
  QAction* openFolderAction() const { return m_openFolder; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ResultTableModel* m_model = nullptr;
  CCellEditor* m_editor = nullptr;
  bool m_editing = false;
  int m_editRow = -1;
  int m_editColumn = -1;
  QMenu* m_rowMenu = nullptr;
  QAction* m_openFile = nullptr;
  QAction* m_openFolder = nullptr;
};

}  // namespace tabulon
