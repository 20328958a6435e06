/*
 * Keeps free text in a spin box: validate accepts every input, and stepping reads a number from
 * the text, moves it and writes the bare number back.
 */
#include "gui/controls/text_spin_box.h"

#include <QLineEdit>

#include <algorithm>

#include "core/text/number_text.h"

namespace tabulon {

TextSpinBox::TextSpinBox(QWidget* parent) : QAbstractSpinBox(parent) {
  setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
  setKeyboardTracking(true);
}

void TextSpinBox::SetRange(int minimum, int maximum) {
  m_minimum = minimum;
  m_maximum = maximum;
}

QString TextSpinBox::text() const { return lineEdit()->text(); }

void TextSpinBox::setText(const QString& text) { lineEdit()->setText(text); }

void TextSpinBox::stepBy(int steps) {
  // The value is widened to long before steps is added, then clamped into the range: with range
  // 0..99, 98 stepped by 5 becomes 103 and is written as 99.
  long value = static_cast<long>(ParseInt(text().toStdString())) + steps;
  setText(QString::number(std::clamp<long>(value, m_minimum, m_maximum)));
  // Selecting the new number lets the next keystroke replace it.
  lineEdit()->selectAll();
}

QValidator::State TextSpinBox::validate(QString&, int&) const { return QValidator::Acceptable; }

QAbstractSpinBox::StepEnabled TextSpinBox::stepEnabled() const {
  const int value = ParseInt(text().toStdString());
  StepEnabled e = StepNone;
  // At a limit the matching arrow is off; a value outside the range leaves only the arrow back
  // toward it.
  if (value < m_maximum) e |= StepUpEnabled;
  if (value > m_minimum) e |= StepDownEnabled;
  return e;
}

}  // namespace tabulon
