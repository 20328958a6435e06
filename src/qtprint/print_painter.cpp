#include "qtprint/print_painter.h"

#include <QPageLayout>
#include <QPageRanges>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

#include <cmath>

#include "qtprint/qt_print_canvas.h"

namespace tabulon {

void PaperSizeOf(const QPagedPaintDevice& device, int& width, int& height) {
  const QRectF paper = device.pageLayout().fullRect(QPageLayout::Millimeter);
  width = static_cast<int>(paper.width() * 10 + 0.5);
  height = static_cast<int>(paper.height() * 10 + 0.5);
}

void SetUpPrintPainter(QPainter& painter, const QPagedPaintDevice& device) {
  // The device's own unit is one pixel at its resolution; ours is 0.1 mm.
  painter.scale(device.logicalDpiX() / 254.0, device.logicalDpiY() / 254.0);
  // A device with margins puts its origin at the printable area's corner.
  const QRectF paint = device.pageLayout().paintRect(QPageLayout::Millimeter);
  painter.translate(-paint.left() * 10, -paint.top() * 10);
  // Zero width: one device pixel, whatever the scale.
  painter.setPen(QPen(Qt::black, 0));
}

PaintOutcome PaintPrintJob(PrintJob& job, QPagedPaintDevice& device, int* pageCount) {
  QPainter painter;
  if (!painter.begin(&device)) return PaintOutcome::BeginFailed;
  SetUpPrintPainter(painter, device);
  QtPrintCanvas canvas(painter);

  int width = 0, height = 0;
  PaperSizeOf(device, width, height);
  const int pages = job.LayOutPages(canvas, width, height);
  if (pageCount) *pageCount = pages;

  const QPageRanges ranges = device.pageRanges();
  bool first = true;
  for (int page = 1; page <= pages; ++page) {
    if (!ranges.isEmpty() && !ranges.contains(page)) continue;
    if (!first) device.newPage();
    first = false;
    job.DrawPage(canvas, page);
  }
  return painter.end() ? PaintOutcome::Done : PaintOutcome::EndFailed;
}

}  // namespace tabulon
