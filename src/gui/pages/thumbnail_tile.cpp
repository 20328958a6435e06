#include "gui/pages/thumbnail_tile.h"

#include <QFile>
#include <QPainter>

#include "core/browse/exif_thumbnail.h"
#include "gui/app/path_io.h"
#include "gui/pages/document_tile.h"

namespace tabulon {

QRect TileRect(QSize picture, QSize box) {
  if (picture.isEmpty() || box.isEmpty()) return {};
  const int bw = box.width(), bh = box.height();
  const float boxRatio = static_cast<float>(bh) / static_cast<float>(bw);
  const double ratio = static_cast<double>(picture.height()) / static_cast<double>(picture.width());
  if (ratio > boxRatio) {
    const int dw = static_cast<int>(bh / ratio);
    return QRect((bw - dw) / 2, 0, dw, bh);
  }
  const int dh = static_cast<int>(bw * ratio);
  return QRect(0, (bh - dh) / 2, bw, dh);
}

namespace {

void DrawFrame(QImage& tile) {
  QPainter painter(&tile);
  painter.setPen(QColor(0xC0, 0xC0, 0xC0));
  painter.drawRect(0, 0, tile.width() - 1, tile.height() - 1);
}

// The APP1 block with the EXIF thumbnail is at most 64 KiB and comes first.
constexpr qint64 kHeadBytes = 128 * 1024;
// How much a thumbnail may be cropped to the picture's proportions.
constexpr double kThumbAspectSlack = 1.4;

// The camera's own thumbnail of a JPEG, cut to the picture's proportions (a 3:2
// picture is padded into a 4:3 thumbnail), when it is large enough for the tile
// and plainly shows the same picture; else null. It is decoded within the
// display budget like any picture: its own header may claim anything.
QImage ExifThumbnail(const std::filesystem::path& path, QSize stored, QRect target,
                     const DisplayCancelled& cancelled) {
  std::unique_ptr<QFile> file = OpenFileForReading(path);
  if (!file) return {};
  const QByteArray head = file->read(kHeadBytes);
  const std::string bytes =
      ExifThumbnailFromJpeg(std::string_view(head.constData(), static_cast<std::size_t>(head.size())));
  if (bytes.empty()) return {};
  const QSize cover(static_cast<int>(target.width() * kThumbAspectSlack) + 1,
                    static_cast<int>(target.height() * kThumbAspectSlack) + 1);
  QImage thumb = DecodeJpegBytesForDisplay(bytes, cover, cancelled);
  if (thumb.isNull()) return {};
  const double pictureAspect = static_cast<double>(stored.width()) / stored.height();
  const double thumbAspect = static_cast<double>(thumb.width()) / thumb.height();
  if (thumbAspect > pictureAspect * kThumbAspectSlack || thumbAspect < pictureAspect / kThumbAspectSlack)
    return {};
  QRect crop = thumb.rect();
  if (thumbAspect > pictureAspect * 1.01) {
    const int w = qRound(thumb.height() * pictureAspect);
    crop = QRect((thumb.width() - w) / 2, 0, w, thumb.height());
  } else if (thumbAspect < pictureAspect / 1.01) {
    const int h = qRound(thumb.width() / pictureAspect);
    crop = QRect(0, (thumb.height() - h) / 2, thumb.width(), h);
  }
  if (crop.width() < target.width() || crop.height() < target.height()) return {};
  return thumb.copy(crop).scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

QImage BlankTile(QSize box) {
  QImage tile(box, QImage::Format_RGB32);
  tile.fill(Qt::white);
  DrawFrame(tile);
  return tile;
}

QImage ComposeTile(const QImage& decoded, QSize storedSize, QSize box) {
  QImage tile(box, QImage::Format_RGB32);
  tile.fill(Qt::white);
  const QRect target = TileRect(storedSize, box);
  if (!decoded.isNull() && !target.isEmpty()) {
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (decoded.size() == target.size()) painter.drawImage(target.topLeft(), decoded);
    else painter.drawImage(target, decoded);
  }
  DrawFrame(tile);
  return tile;
}

DecodedPicture DecodeWithin(const std::filesystem::path& path, QSize box,
                            const DisplayCancelled& cancelled) {
  const auto targetFor = [box](QSize stored) { return TileRect(stored, box).size(); };
  // A JPEG's EXIF thumbnail, when good enough, spares decoding the picture.
  const auto tryThumbnail = [&](QSize stored) -> QImage {
    const QRect target = TileRect(stored, box);
    if (target.isEmpty()) return {};
    return ExifThumbnail(path, stored, target, cancelled);
  };
  DisplayPicture picture = DecodeForDisplay(path, targetFor, cancelled, tryThumbnail);
  DecodedPicture out;
  out.storedSize = picture.stored;
  if (picture.outcome == DisplayOutcome::Decoded) out.image = std::move(picture.image);
  // Opened but refused by the budget, not a picture or damaged: a failure worth
  // remembering. A cancelled decode or a file that could not be opened is not.
  out.damaged = picture.outcome == DisplayOutcome::OverBudget ||
                picture.outcome == DisplayOutcome::Unreadable;
  return out;
}

QImage DrawTile(const std::filesystem::path& path, QSize box, const DisplayCancelled& cancelled) {
  if (IsDocumentTileFile(path)) return DrawDocumentTile(path, box);
  const DecodedPicture decoded = DecodeWithin(path, box, cancelled);
  if (decoded.image.isNull()) return BlankTile(box);
  return ComposeTile(decoded.image, decoded.storedSize, box);
}

}  // namespace tabulon
