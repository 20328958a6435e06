#pragma once
// The in-place cell editor: a one-line edit box placed over one cell of the result
// list. Enter asks to commit, Escape to cancel; losing the focus asks to commit.
// Neither key goes further, so neither reaches the window.

#include <QLineEdit>

namespace tabulon {

class CCellEditor : public QLineEdit {
  Q_OBJECT

 public:
  explicit CCellEditor(QWidget* parent = nullptr);

 Q_SIGNALS:
  void commitRequested();
  void cancelRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace tabulon
