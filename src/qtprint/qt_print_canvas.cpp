/*
 * Implements the print canvas on a QPainter already scaled to tenths of a millimetre. Drawing sets
 * the painter's font only when it differs from the last one drawn with, while measuring keeps its
 * own QFontMetricsF for the last measured font; the two caches are apart, so measuring never
 * changes the painter's font.
 */
#include "qtprint/qt_print_canvas.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <algorithm>
#include <cmath>

namespace tabulon {

QFont PrintQFont(const PrintFont& font) {
  QFont f(QString::fromStdString(font.face));
  // Tenths of a point to tenths of a millimetre: 1 pt = 25.4 / 72 mm.
  const double units = font.size * 25.4 / 72.0;
  // Clamped to 1 because very small sizes round to 0, which QFont does not take as a pixel size.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(units))));
  // Outlines at their true proportions: hinting would fit them to a pixel grid
  // of tenths of a millimetre.
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

void QtPrintCanvas::Select(const PrintFont& font) {
  // m_haveFont covers the first call, when m_selected holds a default the painter was never given.
  if (m_haveFont && font == m_selected) return;
  m_painter.setFont(PrintQFont(font));
  m_selected = font;
  m_haveFont = true;
}

const QFontMetricsF& QtPrintCanvas::Metrics(const PrintFont& font) {
  // A different font replaces the cached metrics, so alternating between two fonts rebuilds them
  // on every switch.
  if (!m_metrics || !(font == m_measured)) {
    m_metrics = std::make_unique<QFontMetricsF>(PrintQFont(font));
    m_measured = font;
  }
  return *m_metrics;
}

int QtPrintCanvas::TextHeight(const PrintFont& font, std::string_view text) {
  // The huge rectangle never limits the single-line box; only its height is used, rounded to whole
  // units.
  const QRectF box = Metrics(font).boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::TextSingleLine,
                                          QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  return static_cast<int>(std::lround(box.height()));
}

int QtPrintCanvas::TextWidth(const PrintFont& font, std::string_view text) {
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // Rounded up, so the integer width never falls short of the fractional advance.
  return static_cast<int>(std::ceil(Metrics(font).horizontalAdvance(s)));
}

void QtPrintCanvas::DrawText(const PrintRect& rect, std::string_view text, const PrintFont& font,
                             PrintAlign align) {
  Select(font);
  int flags = Qt::TextSingleLine;
  switch (align.h) {
    case PrintHAlign::Left: flags |= Qt::AlignLeft; break;
    case PrintHAlign::Center: flags |= Qt::AlignHCenter; break;
    case PrintHAlign::Right: flags |= Qt::AlignRight; break;
  }
  flags |= align.v == PrintVAlign::Bottom ? Qt::AlignBottom : Qt::AlignVCenter;
  // Without Qt::TextDontClip the text is clipped to the rectangle.
  m_painter.drawText(QRectF(rect.left, rect.top, rect.width(), rect.height()), flags,
                     QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void QtPrintCanvas::DrawLine(int x1, int y1, int x2, int y2) {
  m_painter.drawLine(QLineF(x1, y1, x2, y2));
}

}  // namespace tabulon
