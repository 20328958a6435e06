#include "gui/mainwnd/result_list.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>
#include <QMenu>
#include <QScrollBar>

#include "core/table/result_columns.h"
#include "gui/mainwnd/cell_editor.h"

namespace tabulon {
namespace {

// The editor or one of its own windows: a press there (its context menu
// included, a child of the editor in a window of its own) is part of the edit.
bool IsInEditor(const QWidget* widget, const QWidget* editor) {
  for (const QWidget* w = widget; w; w = w->parentWidget())
    if (w == editor) return true;
  return false;
}

}  // namespace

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

  m_delegate = new CellEditDelegate(viewport(), this);
  setItemDelegate(m_delegate);
  // The editor never stays over a cell that has moved away from under it.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &CResultList::CommitCellEdit);
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &CResultList::CommitCellEdit);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, &CResultList::CommitCellEdit);

  m_rowMenu = new QMenu(this);
  m_rowMenu->setObjectName(QStringLiteral("rowMenu"));
  m_openFile = m_rowMenu->addAction(QStringLiteral("打开文件"));
  m_openFile->setObjectName(QStringLiteral("actionOpenFile"));
  m_openFolder = m_rowMenu->addAction(QStringLiteral("打开文件所在目录"));
  m_openFolder->setObjectName(QStringLiteral("actionOpenFolder"));
}

// An edit still open is dropped: nothing is left to show what it would change,
// and its focus-out must not reach a view that is going away.
CResultList::~CResultList() {
  CancelCellEdit();
  WatchInput(false);
}

void CResultList::setModel(QAbstractItemModel* model) {
  QTableView::setModel(model);
  // Rows going away under an open editor: the edit is dropped (rowsAboutToBeRemoved too).
  if (model)
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &CResultList::CancelCellEdit);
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

void CResultList::ApplyStoredWidths(const StoredColumnWidths& widths) {
  for (int c = 1; c <= kStoredColumnCount; ++c)
    SetColumnWidth(c, widths[static_cast<std::size_t>(c - 1)]);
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
  if (!model() || row < 0 || row >= model()->rowCount() || !IsEditableColumn(column) ||
      ColumnWidth(column) == 0)
    return;
  const QModelIndex index = model()->index(row, column);
  scrollTo(index);
  if (!edit(index, QAbstractItemView::AllEditTriggers, nullptr)) return;
  m_editIndex = index;
  WatchInput(true);
}

void CResultList::WatchInput(bool on) {
  if (on == m_watchingInput) return;
  m_watchingInput = on;
  if (on)
    QCoreApplication::instance()->installEventFilter(this);
  else
    QCoreApplication::instance()->removeEventFilter(this);
}

void CResultList::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  QTableView::closeEditor(editor, hint);
  if (!isEditing()) WatchInput(false);
}

bool CResultList::isEditing() const {
  return m_editIndex.isValid() && m_delegate->editor() &&
         indexWidget(m_editIndex) == m_delegate->editor();
}

CellEditor* CResultList::cellEditor() const { return m_delegate->editor(); }

void CResultList::CommitCellEdit() {
  if (isEditing()) m_delegate->CommitAndClose(m_delegate->editor());
}

void CResultList::CancelCellEdit() {
  if (isEditing()) m_delegate->Revert(m_delegate->editor());
}

void CResultList::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
  CancelCellEdit();
  QTableView::rowsAboutToBeRemoved(parent, start, end);
}

void CResultList::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableView::mouseDoubleClickEvent(event);
  if (event->button() != Qt::LeftButton) return;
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

QString CResultList::CutCellText(QPoint viewportPos) const {
  const QModelIndex index = indexAt(viewportPos);
  if (!index.isValid()) return {};
  const QString text = index.data(Qt::DisplayRole).toString();
  if (text.isEmpty()) return {};
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.rect = visualRect(index);
  option.text = text;
  option.features |= QStyleOptionViewItem::HasDisplay;
  // What the delegate needs for the whole text, against what the cell gives it.
  const int needed = itemDelegateForIndex(index)->sizeHint(option, index).width();
  return needed > columnWidth(index.column()) ? text : QString();
}

bool CResultList::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QString text = CutCellText(help->pos());
    if (text.isEmpty()) {
      QToolTip::hideText();
      event->ignore();
    } else {
      QToolTip::showText(help->globalPos(), text, viewport(), visualRect(indexAt(help->pos())));
    }
    return true;
  }
  return QTableView::viewportEvent(event);
}

// Seen for every object of the program while an edit is open. The editor's
// focus-out alone misses much: buttons and the tab strip do not take the focus
// when clicked, and a menu popping up leaves the focus where it was. So any
// mouse button pressed outside the editor commits the edit before the press is
// delivered, whatever it then starts (a menu, a tab, a scan); so does a wheel
// turn anywhere in the list's window.
bool CResultList::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type == QEvent::MouseButtonPress || type == QEvent::Wheel) && watched->isWidgetType() &&
      isEditing()) {
    auto* widget = static_cast<QWidget*>(watched);
    if (type == QEvent::Wheel ? widget->window() == window() : !IsInEditor(widget, cellEditor()))
      CommitCellEdit();
  }
  return QTableView::eventFilter(watched, event);
}

}  // namespace tabulon
