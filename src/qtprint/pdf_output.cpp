/*
 * Renders a print job into an in-memory PDF with QPdfWriter, then writes those bytes to disk
 * atomically, so a failed drawing leaves no partial file. WritePrintPdf builds the job from its
 * input and hands it to BuildPrintPdf, which paints through PaintPrintJob; an empty byte string is
 * the failure signal between the two.
 */
#include "qtprint/pdf_output.h"

#include <QBuffer>
#include <QByteArray>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include "core/fs/atomic_file.h"
#include "qtprint/print_painter.h"

namespace tabulon {

namespace {

// A4 and any value not listed fall through to Qt's A4.
QPageSize::PageSizeId SizeId(PaperName paper) {
  switch (paper) {
    case PaperName::A3: return QPageSize::A3;
    case PaperName::A5: return QPageSize::A5;
    case PaperName::Letter: return QPageSize::Letter;
    case PaperName::A4: break;
  }
  return QPageSize::A4;
}

}  // namespace

std::string BuildPrintPdf(PrintJob& job, const PdfPage& page, const std::string& title, int* pageCount) {
  QByteArray bytes;
  {
    // Declared before the writer, so the writer is destroyed first and never outlives the device
    // it writes to.
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return {};
    QPdfWriter writer(&buffer);
    writer.setCreator(QStringLiteral("Tabulon"));
    writer.setTitle(QString::fromStdString(title));
    // The whole sheet is the page: the job keeps its own margins.
    writer.setPageLayout(QPageLayout(QPageSize(SizeId(page.paper)),
                                     page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    // Any outcome but Done yields empty bytes, which WritePrintPdf reports as an error.
    if (PaintPrintJob(job, writer, pageCount) != PaintOutcome::Done) return {};
  }
  return bytes.toStdString();
}

Status WritePrintPdf(const PrintJobInput& input, const PdfPage& page, const std::filesystem::path& path,
                     int* pageCount) {
  PrintJob job = BuildPrintJob(input);
  const std::string bytes = BuildPrintPdf(job, page, input.title, pageCount);
  if (bytes.empty()) return Status::Error(path.string() + ": the PDF could not be drawn");
  return WriteFileAtomically(path, bytes);
}

}  // namespace tabulon
