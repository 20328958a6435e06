#pragma once
// PrintCanvas on a QPainter whose unit is already a tenth of a millimetre (see
// PaintPrintJob). Font sizes are set in those units: a point size on a scaled
// painter would be scaled twice.

#include <QFont>
#include <QFontMetricsF>

#include <memory>

#include "core/print/print_canvas.h"

class QPainter;

namespace tabulon {

// The font of a face and a size in tenths of a point, sized in tenths of a millimetre.
QFont PrintQFont(const PrintFont& font);

class QtPrintCanvas : public PrintCanvas {
 public:
  explicit QtPrintCanvas(QPainter& painter) : m_painter(painter) {}

  int TextHeight(const PrintFont& font, std::string_view text) override;
  int TextWidth(const PrintFont& font, std::string_view text) override;
  void DrawText(const PrintRect& rect, std::string_view text, const PrintFont& font,
                PrintAlign align) override;
  void DrawLine(int x1, int y1, int x2, int y2) override;

 private:
  void Select(const PrintFont& font);

  const QFontMetricsF& Metrics(const PrintFont& font);

  QPainter& m_painter;
  // The metrics of the font measured last: a table's cells are measured in one or two fonts.
  std::unique_ptr<QFontMetricsF> m_metrics;
  PrintFont m_measured;
  PrintFont m_selected;
  bool m_haveFont = false;
};

}  // namespace tabulon
