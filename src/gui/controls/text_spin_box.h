#pragma once
// An edit box with up and down arrows that keeps whatever text is typed: the
// arrows (and the arrow keys) step the integer the text starts with, within a range.

#include <QAbstractSpinBox>

namespace tabulon {

class TextSpinBox : public QAbstractSpinBox {
  Q_OBJECT

 public:
  explicit TextSpinBox(QWidget* parent = nullptr);

  void SetRange(int minimum, int maximum);
  QString text() const;
  void setText(const QString& text);

  void stepBy(int steps) override;
  QValidator::State validate(QString& input, int& pos) const override;

 protected:
  StepEnabled stepEnabled() const override;

 private:
  int m_minimum = 0;
  int m_maximum = 99;
};

}  // namespace tabulon
