#pragma once
// A label that draws its own text in a chosen colour, weight and underline on a
// plain background, and can act as a link (hand cursor, clicks reported).

#include <QColor>
#include <QLabel>

namespace tabulon {

class CLinkLabel : public QLabel {
  Q_OBJECT

 public:
  explicit CLinkLabel(const QString& text = QString(), QWidget* parent = nullptr);

  void SetTextColor(const QColor& color);
  // Both return whether the font could be made (always, with Qt).
  bool SetFontBold(bool on);
  bool SetFontUnderline(bool on);
  // On: underlined, green text (callers set their own colour afterwards), the
  // given cursor, clicks reported. Off: window-text colour, no underline, no cursor.
  void SetLink(bool on, Qt::CursorShape cursor = Qt::PointingHandCursor);

  bool isLink() const { return m_link; }
  QColor textColor() const { return m_textColor; }
  QColor backgroundColor() const { return m_backgroundColor; }

 Q_SIGNALS:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QColor m_textColor;
  QColor m_backgroundColor;
  bool m_link = false;
  bool m_pressed = false;
};

}  // namespace tabulon
