#pragma once
// An editable combo box that tells an item the user chose apart from text that
// was typed: itemChosen comes when an item is picked in the drop-down list (mouse
// or keys) or stepped to with the arrow keys of the closed box. QComboBox's own
// activated also comes when typed text matches an item as the box loses the focus
// or Enter is pressed, and currentIndexChanged whenever that match moves the index.

#include <QComboBox>

namespace tabulon {

class ChoiceComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit ChoiceComboBox(QWidget* parent = nullptr);

  // The open list highlights the item that matches the box's text, so Enter
  // keeps the value shown; without a match nothing is highlighted.
  void showPopup() override;
  void hidePopup() override;

 Q_SIGNALS:
  void itemChosen(int index);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  // Set while the list closes and while a stepping key or the wheel is handled:
  // an activated then is a choice.
  bool m_choosing = false;
};

}  // namespace tabulon
