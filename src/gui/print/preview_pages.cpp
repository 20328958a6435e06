#include "gui/print/preview_pages.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

#include "qtprint/print_painter.h"
#include "qtprint/qt_print_canvas.h"

namespace tabulon {

int LayOutForPreview(PrintJob& job, const QPagedPaintDevice& device) {
  int width = 0, height = 0;
  PaperSizeOf(device, width, height);
  // The canvas measures texts by their fonts alone, so any painter will do.
  QImage scratch(1, 1, QImage::Format_RGB32);
  QPainter painter(&scratch);
  QtPrintCanvas canvas(painter);
  return job.LayOutPages(canvas, width, height);
}

QImage DrawPreviewPage(const PrintJob& job, int page, double pixelsPerUnit) {
  const PrintGeometry& g = job.geometry();
  const int w = std::max(1, static_cast<int>(std::lround(g.paperWidth * pixelsPerUnit)));
  const int h = std::max(1, static_cast<int>(std::lround(g.paperHeight * pixelsPerUnit)));
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.scale(static_cast<double>(w) / g.paperWidth, static_cast<double>(h) / g.paperHeight);
  // Zero width: one pixel, whatever the scale, as on the printer.
  painter.setPen(QPen(Qt::black, 0));
  QtPrintCanvas canvas(painter);
  job.DrawPage(canvas, page);
  return image;
}

}  // namespace tabulon
