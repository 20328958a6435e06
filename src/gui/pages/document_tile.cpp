/*
 * Draws tiles for files chosen by their upper-cased extension. PDF and AI render their first page
 * through poppler, HEIC, HEIF, HIF and AVIF go to the HEIF decoder, and EPS, EPSF and CDR always
 * get an outline. Each reader is compiled in only under its build flag. DrawDocumentPicture
 * returns null whenever a kind cannot be drawn, and DrawDocumentTile then falls back to the
 * outline tile.
 */
#include "gui/pages/document_tile.h"

#include <QFile>
#include <QPainter>
#include <QRectF>

#ifdef TABULON_HAVE_PDF_RENDER
#include <poppler-qt6.h>
#endif

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "core/fs/path_text.h"
#include "core/measure/measure_picture.h"
#include "gui/app/path_io.h"
#ifdef TABULON_HAVE_PDF_HEIF
#include "gui/pages/heif_picture.h"
#endif
#include "gui/pages/thumbnail_tile.h"

namespace tabulon {
namespace {

enum class DrawnKind { None, Pdf, Heif, Outline };

std::string UpperExtension(const std::filesystem::path& path) {
  std::string extension = PathText(path.extension());
  // Upper-cases ASCII letters only and leaves every other byte as it is, so the comparisons below
  // ignore Latin case.
  for (char& c : extension) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return extension;
}

DrawnKind KindOf(const std::filesystem::path& path) {
  const std::string extension = UpperExtension(path);
  if (extension == ".PDF" || extension == ".AI") return DrawnKind::Pdf;
  if (extension == ".HEIC" || extension == ".HEIF" || extension == ".HIF" || extension == ".AVIF")
    return DrawnKind::Heif;
  if (extension == ".EPS" || extension == ".EPSF" || extension == ".CDR") return DrawnKind::Outline;
  return DrawnKind::None;
}

#ifdef TABULON_HAVE_PDF_RENDER
// The biggest PDF file a tile is drawn from: larger files get the outline.
constexpr qint64 kMaxPdfBytes = qint64{256} << 20;

// Installs a do-nothing poppler error handler once per process; the static's initializer runs once
// even when several threads call this.
void SilencePoppler() {
  static const bool silenced = [] {
    Poppler::setDebugErrorFunction([](const QString&, const QVariant&) {}, QVariant());
    return true;
  }();
  (void)silenced;
}

QImage RenderPdfPage(const std::filesystem::path& path, QSize fit) {
  std::unique_ptr<QFile> file = OpenFileForReading(path);
  // A file that cannot be opened or exceeds 256 MiB yields null, and the tile becomes the outline.
  if (!file || file->size() > kMaxPdfBytes) return {};
  SilencePoppler();
  std::unique_ptr<Poppler::Document> document = Poppler::Document::load(file.get());
  if (!document || document->isLocked() || document->numPages() < 1) return {};
  std::unique_ptr<Poppler::Page> page = document->page(0);
  if (!page) return {};
  const QSizeF points = page->pageSizeF();
  if (!(points.width() > 0 && points.height() > 0)) return {};
  // The page drawn at the resolution that makes it fit: never more pixels than fit holds.
  const double scale = std::min(fit.width() / points.width(), fit.height() / points.height());
  // Also rejects a NaN scale, which fails every comparison.
  if (!(scale > 0)) return {};
  document->setRenderHint(Poppler::Document::Antialiasing);
  document->setRenderHint(Poppler::Document::TextAntialiasing);
  return page->renderToImage(72.0 * scale, 72.0 * scale);
}
#endif

// A white tile with the page's outline, in the proportions of the measured
// page, and the kind of the file written inside it.
QImage OutlineTile(const std::filesystem::path& path, QSize box) {
  QImage tile = BlankTile(box);
  // A4 in millimetres when measuring fails; only the ratio matters, since it is scaled next.
  QSizeF page(210, 297);
  const MeasureResult measured = MeasurePicture(path);
  if (measured.ok && measured.info.widthCm > 0 && measured.info.heightCm > 0)
    page = QSizeF(measured.info.widthCm, measured.info.heightCm);
  // Keeps a 6-pixel margin on each side, and never lets a side go below 1 pixel.
  const QSize inner(std::max(1, box.width() - 12), std::max(1, box.height() - 12));
  // For a 112x112 box the inner area is 100x100, and A4 scales to 71x100; the outline is never
  // smaller than 4x4.
  QSize scaled = page.scaled(QSizeF(inner), Qt::KeepAspectRatio).toSize().expandedTo(QSize(4, 4));
  const QRect outline(QPoint((box.width() - scaled.width()) / 2, (box.height() - scaled.height()) / 2), scaled);
  QPainter painter(&tile);
  painter.setPen(QColor(0x70, 0x70, 0x70));
  painter.setBrush(QColor(0xF4, 0xF4, 0xF4));
  // Shrunk by one pixel so the right and bottom pen strokes fall inside outline.
  painter.drawRect(outline.adjusted(0, 0, -1, -1));
  QFont font = painter.font();
  // A quarter of the outline's width or a third of its height, whichever is smaller, but at least
  // 8 pixels.
  font.setPixelSize(std::max(8, std::min(outline.width() / 4, outline.height() / 3)));
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(QColor(0x30, 0x30, 0x30));
  painter.drawText(outline, Qt::AlignCenter, QString::fromStdString(UpperExtension(path).substr(1)));
  return tile;
}

}  // namespace

bool IsDocumentTileFile(const std::filesystem::path& path) { return KindOf(path) != DrawnKind::None; }

QImage DrawDocumentPicture(const std::filesystem::path& path, QSize fit) {
  // An empty fit gives null before any file is opened.
  if (fit.isEmpty()) return {};
#ifdef TABULON_HAVE_PDF_HEIF
  switch (KindOf(path)) {
    case DrawnKind::Pdf:
#ifdef TABULON_HAVE_PDF_RENDER
      return RenderPdfPage(path, fit);
#else
      // Without poppler a PDF reaches the final return and gets null.
      break;  // drawn as its outline
#endif
    case DrawnKind::Heif: return DecodeHeifPicture(path, fit);
    case DrawnKind::Outline:
    case DrawnKind::None: break;
  }
#endif
  return {};
}

QImage DrawDocumentTile(const std::filesystem::path& path, QSize box) {
  const QImage picture = DrawDocumentPicture(path, box);
  // The picture is already fitted to the box, so its own size is passed as the stored size.
  if (!picture.isNull()) return ComposeTile(picture, picture.size(), box);
  return OutlineTile(path, box);
}

}  // namespace tabulon
