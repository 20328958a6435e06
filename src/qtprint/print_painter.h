#pragma once
// The one paint routine of printing: the preview, the printer and PDF files all
// go through it. It lays the job out for the device's paper (size and
// orientation from its page layout) and paints the pages onto it.

#include "core/print/print_job.h"

class QPagedPaintDevice;
class QPainter;

namespace tabulon {

enum class PaintOutcome {
  Done,
  BeginFailed,  // QPainter::begin failed: the printer or file cannot be opened
  EndFailed,    // the device reported an error while finishing (a PDF not written)
};

// The job's paper size in tenths of a millimetre for the device's page layout.
void PaperSizeOf(const QPagedPaintDevice& device, int& width, int& height);

// Scales the painter so that one unit is a tenth of a millimetre and moves its
// origin to the paper's top-left corner, whatever margins the device keeps.
void SetUpPrintPainter(QPainter& painter, const QPagedPaintDevice& device);

// Lays out and paints every page, or only those in the device's page ranges
// when it has any. pageCount receives the job's page count.
PaintOutcome PaintPrintJob(PrintJob& job, QPagedPaintDevice& device, int* pageCount = nullptr);

}  // namespace tabulon
