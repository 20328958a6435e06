#include "gui/pages/thumbnail_tile.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

#include "gui/app/path_io.h"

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

QImage DrawTile(const std::filesystem::path& path, QSize box) {
  std::unique_ptr<QFile> file = OpenFileForReading(path);
  if (!file) return BlankTile(box);
  QImageReader reader(file.get());
  // Tiles show the stored orientation, as the table's sizes do.
  reader.setAutoTransform(false);
  QSize stored = reader.size();
  if (stored.isValid() && !stored.isEmpty()) {
    const QRect target = TileRect(stored, box);
    if (target.isEmpty()) return BlankTile(box);  // a sliver too thin to show
    // JPEG decodes at 1/2 to 1/8 scale directly; other formats decode, then scale.
    if (target.width() < stored.width() || target.height() < stored.height())
      reader.setScaledSize(target.size());
    return ComposeTile(reader.read(), stored, box);
  }
  // A format that tells its size only by decoding.
  QImage decoded = reader.read();
  return ComposeTile(decoded, decoded.size(), box);
}

}  // namespace tabulon
