#include "gui/mainwnd/result_list.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>

#include "core/table/result_columns.h"
#include "gui/mainwnd/cell_editor.h"
#include "gui/mainwnd/result_table_model.h"

namespace tabulon {

CResultList::CResultList(QWidget* parent) : QTableView(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setShowGrid(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  setCornerButtonEnabled(false);
  verticalHeader()->setVisible(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(kRowHeight);
  verticalHeader()->setMinimumSectionSize(kRowHeight);
  horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setStretchLastSection(false);
  // Hidden sections are columns of width 0; the header must let them be that narrow.
  horizontalHeader()->setMinimumSectionSize(0);
  setFrameShape(QFrame::StyledPanel);

  m_editor = new CCellEditor(viewport());
  connect(m_editor, &CCellEditor::commitRequested, this, &CResultList::CommitCellEdit);
  connect(m_editor, &CCellEditor::cancelRequested, this, &CResultList::CancelCellEdit);
  // The editor never stays over a cell that has moved away from under it.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &CResultList::CommitCellEdit);
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &CResultList::CommitCellEdit);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, &CResultList::CommitCellEdit);
  // A wheel turn anywhere in the window commits, wherever it goes afterwards.
  qApp->installEventFilter(this);

  m_rowMenu = new QMenu(this);
  m_rowMenu->setObjectName(QStringLiteral("rowMenu"));
  m_openFile = m_rowMenu->addAction(QStringLiteral("打开文件"));
  m_openFile->setObjectName(QStringLiteral("actionOpenFile"));
  m_openFolder = m_rowMenu->addAction(QStringLiteral("打开文件所在目录"));
  m_openFolder->setObjectName(QStringLiteral("actionOpenFolder"));
}

CResultList::~CResultList() { qApp->removeEventFilter(this); }

void CResultList::setModel(QAbstractItemModel* model) {
  QTableView::setModel(model);
  m_model = qobject_cast<ResultTableModel*>(model);
  if (model) {
    // Rows moving under an open editor: its row index would name another row.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &CResultList::CancelCellEdit);
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &CResultList::CancelCellEdit);
  }
  for (int c = 0; c < kResultColumnCount; ++c)
    SetColumnWidth(c, kResultColumns[static_cast<std::size_t>(c)].initialWidth);
}

int CResultList::ColumnWidth(int column) const {
  return horizontalHeader()->isSectionHidden(column) ? 0 : columnWidth(column);
}

void CResultList::SetColumnWidth(int column, int width) {
  if (width <= 0) {
    setColumnHidden(column, true);
    return;
  }
  setColumnHidden(column, false);
  setColumnWidth(column, width);
}

std::array<int, 12> CResultList::StoredColumnWidths() const {
  std::array<int, 12> widths{};
  for (int c = 1; c <= 12; ++c) widths[static_cast<std::size_t>(c - 1)] = ColumnWidth(c);
  return widths;
}

void CResultList::ApplyStoredColumnWidths(const std::array<int, 12>& widths) {
  for (int c = 1; c <= 12; ++c) SetColumnWidth(c, widths[static_cast<std::size_t>(c - 1)]);
}

int CResultList::SelectedRow() const {
  if (!selectionModel()) return -1;
  const QModelIndexList rows = selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void CResultList::ScrollToRow(int row) {
  if (!model() || row < 0 || row >= model()->rowCount()) return;
  // The scroll range follows new rows only at the next layout; bring it up to date.
  updateGeometries();
  scrollTo(model()->index(row, 0));
}

void CResultList::BeginCellEdit(int row, int column) {
  CommitCellEdit();
  if (!m_model || row < 0 || row >= m_model->rowCount() || !IsEditableColumn(column) ||
      ColumnWidth(column) == 0)
    return;
  const QModelIndex index = m_model->index(row, column);
  scrollTo(index);
  QRect rect = visualRect(index);
  rect.setWidth(columnWidth(column));
  m_editRow = row;
  m_editColumn = column;
  m_editing = true;
  m_editor->setGeometry(rect);
  m_editor->setText(m_model->CellText(row, column));
  m_editor->show();
  m_editor->setFocus(Qt::OtherFocusReason);
  m_editor->selectAll();
}

void CResultList::CommitCellEdit() {
  if (!m_editing) return;
  // Closed first: hiding the editor moves the focus, which asks to commit again.
  m_editing = false;
  const QString text = m_editor->text();
  if (m_editor->hasFocus()) setFocus(Qt::OtherFocusReason);
  m_editor->hide();
  if (m_model) m_model->CommitCellEdit(m_editRow, m_editColumn, text);
}

void CResultList::CancelCellEdit() {
  if (!m_editing) return;
  m_editing = false;
  if (m_editor->hasFocus()) setFocus(Qt::OtherFocusReason);
  m_editor->hide();
}

void CResultList::mousePressEvent(QMouseEvent* event) {
  CommitCellEdit();
  QTableView::mousePressEvent(event);
}

void CResultList::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableView::mouseDoubleClickEvent(event);
  const QModelIndex index = indexAt(event->position().toPoint());
  if (index.isValid()) BeginCellEdit(index.row(), index.column());
}

void CResultList::contextMenuEvent(QContextMenuEvent* event) {
  CommitCellEdit();
  const QModelIndex index = indexAt(event->pos());
  if (!index.isValid()) return;
  selectRow(index.row());
  m_rowMenu->popup(event->globalPos());
}

bool CResultList::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Wheel && m_editing && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == window())
    CommitCellEdit();
  return QTableView::eventFilter(watched, event);
}

}  // namespace tabulon
