#pragma once
// The pages of a print job as the preview shows them: laid out for the
// printer's paper, and one page at a time drawn into an image by the same
// drawing code that prints it.

#include <QImage>

#include "core/print/print_job.h"

class QPagedPaintDevice;

namespace tabulon {

// Lays job out for device's paper (size and orientation) without opening the
// device. Returns the page count.
int LayOutForPreview(PrintJob& job, const QPagedPaintDevice& device);

// Page (1-based) of job as last laid out, drawn on white paper at
// pixelsPerUnit image pixels per tenth of a millimetre.
QImage DrawPreviewPage(const PrintJob& job, int page, double pixelsPerUnit);

}  // namespace tabulon
