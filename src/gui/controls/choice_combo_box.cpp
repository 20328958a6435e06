#include "gui/controls/choice_combo_box.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QTimer>

namespace tabulon {

ChoiceComboBox::ChoiceComboBox(QWidget* parent) : QComboBox(parent) {
  connect(this, &QComboBox::activated, this, [this](int index) {
    if (m_choosing && index >= 0) Q_EMIT itemChosen(index);
  });
}

void ChoiceComboBox::showPopup() {
  QComboBox::showPopup();
  // A box whose text was set without choosing an item has no current index, and
  // the list would otherwise take its first row as the current one.
  QAbstractItemView* list = view();
  if (!list || !list->selectionModel()) return;
  const int match = currentIndex() >= 0 ? currentIndex() : findText(currentText(), Qt::MatchExactly);
  const QModelIndex item = model()->index(match, modelColumn(), rootModelIndex());
  if (item.isValid()) {
    list->selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
    list->scrollTo(item);
  } else {
    list->selectionModel()->clear();
  }
}

void ChoiceComboBox::hidePopup() {
  // The list closes first and then reports the picked item (if any) within the
  // same event; Escape and a click outside close it without one.
  const bool open = view() && view()->isVisible();
  m_choosing = open;
  QComboBox::hidePopup();
  if (open) QTimer::singleShot(0, this, [this] { m_choosing = false; });
}

void ChoiceComboBox::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      if (event->modifiers() & Qt::AltModifier) break;  // Alt+Down opens the list
      m_choosing = true;
      QComboBox::keyPressEvent(event);
      m_choosing = false;
      return;
    default:
      break;
  }
  QComboBox::keyPressEvent(event);
}

void ChoiceComboBox::wheelEvent(QWheelEvent* event) {
  m_choosing = true;
  QComboBox::wheelEvent(event);
  m_choosing = false;
}

}  // namespace tabulon
