#include "gui/mainwnd/cell_editor.h"

#include <QKeyEvent>

namespace tabulon {

CCellEditor::CCellEditor(QWidget* parent) : QLineEdit(parent) {
  setObjectName(QStringLiteral("cellEditor"));
  hide();
}

void CCellEditor::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      event->accept();
      Q_EMIT commitRequested();
      return;
    case Qt::Key_Escape:
      event->accept();
      Q_EMIT cancelRequested();
      return;
    default:
      QLineEdit::keyPressEvent(event);
  }
}

void CCellEditor::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (isVisible()) Q_EMIT commitRequested();
}

}  // namespace tabulon
