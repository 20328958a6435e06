#include "gui/mainwnd/cell_editor.h"

#include <QKeyEvent>
#include <QTableView>

namespace tabulon {

CellEditor::CellEditor(QWidget* parent) : QLineEdit(parent) {
  setObjectName(QStringLiteral("cellEditor"));
  hide();
}

CellEditDelegate::CellEditDelegate(QWidget* viewport, QObject* parent)
    : QStyledItemDelegate(parent), m_editor(new CellEditor(viewport)) {}

QWidget* CellEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                        const QModelIndex&) const {
  if (!m_editor) return nullptr;
  if (m_editor->parentWidget() != parent) m_editor->setParent(parent);
  return m_editor;
}

void CellEditDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
  // The view has hidden it; the one editor is kept for the next edit.
  if (editor != m_editor) QStyledItemDelegate::destroyEditor(editor, index);
}

void CellEditDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* line = qobject_cast<QLineEdit*>(editor))
    line->setText(index.data(Qt::EditRole).toString());
}

void CellEditDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
  // As typed: no fixup, no validation.
  if (auto* line = qobject_cast<QLineEdit*>(editor)) model->setData(index, line->text(), Qt::EditRole);
}

void CellEditDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const {
  QRect rect = option.rect;
  // The view's cell rectangle leaves out the grid line; the editor covers it.
  if (auto* view = qobject_cast<const QTableView*>(option.widget))
    rect.setWidth(view->columnWidth(index.column()));
  editor->setGeometry(rect);
}

void CellEditDelegate::CommitAndClose(QWidget* editor) {
  Q_EMIT commitData(editor);
  Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void CellEditDelegate::Revert(QWidget* editor) {
  Q_EMIT closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
}

bool CellEditDelegate::eventFilter(QObject* watched, QEvent* event) {
  auto* editor = qobject_cast<QWidget*>(watched);
  if (editor && event->type() == QEvent::KeyPress) {
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        CommitAndClose(editor);
        return true;
      case Qt::Key_Escape:
        Revert(editor);
        return true;
      default:
        // Tab and every other key are the line edit's; a focus change commits.
        return false;
    }
  }
  // The focus leaving the editor commits and closes it.
  return QStyledItemDelegate::eventFilter(watched, event);
}

}  // namespace tabulon
