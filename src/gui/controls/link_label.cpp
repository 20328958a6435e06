/*
 * Draws a label's text itself, in its own colour over a filled background, and turns a left press
 * and release into clicked while link mode is on. SetLink and the font setters change state and
 * call update so paintEvent redraws.
 */
#include "gui/controls/link_label.h"

#include <QMouseEvent>
#include <QPainter>

namespace tabulon {

// Both colours are copied from the palette once here, so later palette changes do not reach them.
CLinkLabel::CLinkLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent),
      m_textColor(palette().color(QPalette::WindowText)),
      m_backgroundColor(palette().color(QPalette::Button)) {}

void CLinkLabel::SetTextColor(const QColor& color) {
  m_textColor = color;
  update();
}

bool CLinkLabel::SetFontBold(bool on) {
  QFont f = font();
  f.setWeight(on ? QFont::Bold : QFont::Normal);
  setFont(f);
  update();
  return true;
}

bool CLinkLabel::SetFontUnderline(bool on) {
  QFont f = font();
  f.setUnderline(on);
  setFont(f);
  update();
  return true;
}

void CLinkLabel::SetLink(bool on, Qt::CursorShape cursor) {
  m_link = on;
  QFont f = font();
  f.setUnderline(on);
  setFont(f);
  if (on) {
    m_textColor = QColor(0, 255, 0);
    setCursor(cursor);
  } else {
    m_textColor = palette().color(QPalette::WindowText);
    unsetCursor();
  }
  update();
}

void CLinkLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), m_backgroundColor);
  p.setFont(font());
  // A disabled label ignores the stored colour and uses the palette's disabled window-text colour.
  p.setPen(isEnabled() ? m_textColor : palette().color(QPalette::Disabled, QPalette::WindowText));
  Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
  // Any alignment other than centre or right, including none or justify, is drawn left; the text
  // is always vertically centred on one line.
  if (!(horizontal & (Qt::AlignHCenter | Qt::AlignRight))) horizontal = Qt::AlignLeft;
  p.drawText(rect(), static_cast<int>(horizontal | Qt::AlignVCenter | Qt::TextSingleLine), text());
}

void CLinkLabel::mousePressEvent(QMouseEvent* event) {
  m_pressed = m_link && event->button() == Qt::LeftButton;
  QLabel::mousePressEvent(event);
}

void CLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  // The flag is cleared first, so a release without a matching press never emits, and releasing
  // outside the label emits nothing.
  bool wasPressed = m_pressed;
  m_pressed = false;
  QLabel::mouseReleaseEvent(event);
  if (wasPressed && m_link && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    Q_EMIT clicked();
}

}  // namespace tabulon
