/*
 * Renders the icon SVG into a square, transparent, antialiased image, and packs PNG bytes into a
 * Windows icon file. The file is a 6-byte header, then one 16-byte entry per PNG holding its side,
 * byte count and offset, then the PNGs in the same order, with all numbers little-endian.
 */
#include "render_icon.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>

namespace tabulon {

QImage RenderIcon(QSvgRenderer& svg, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  svg.render(&painter);
  painter.end();
  return image;
}

namespace {

void AppendLe16(QByteArray& out, quint16 v) {
  char b[2];
  qToLittleEndian(v, b);
  out.append(b, 2);
}

void AppendLe32(QByteArray& out, quint32 v) {
  char b[4];
  qToLittleEndian(v, b);
  out.append(b, 4);
}

}  // namespace

QByteArray IcoOfPngs(const QList<QByteArray>& pngs) {
  // ICONDIR, then one 16-byte ICONDIRENTRY per picture, then the PNGs; Windows
  // reads PNG entries of every size. A size of 256 is written as 0.
  constexpr int kHeader = 6, kEntry = 16;
  // The picture count is stored in 16 bits, so more than 0xFFFF pictures cannot be written.
  if (pngs.isEmpty() || pngs.size() > 0xFFFF) return {};
  QByteArray dir, data;
  AppendLe16(dir, 0);
  AppendLe16(dir, 1);
  AppendLe16(dir, static_cast<quint16>(pngs.size()));
  // The first PNG starts after the header and every entry: for 8 PNGs that is 6 + 16 × 8 = 134.
  quint32 offset = static_cast<quint32>(kHeader + kEntry * pngs.size());
  for (const QByteArray& png : pngs) {
    QBuffer buffer;
    buffer.setData(png);
    QImageReader reader(&buffer, "png");
    const QSize size = reader.size();
    // Only the header is read to get the size. An unreadable PNG reports an invalid size, and like
    // a non-square or oversized one, it empties the whole result.
    if (size.width() != size.height() || size.width() < 1 || size.width() > 256) return {};
    const char side = static_cast<char>(size.width() == 256 ? 0 : size.width());
    dir.append(side);
    dir.append(side);
    dir.append('\0');  // no palette
    dir.append('\0');
    AppendLe16(dir, 1);   // planes
    AppendLe16(dir, 32);  // bits per pixel
    AppendLe32(dir, static_cast<quint32>(png.size()));
    AppendLe32(dir, offset);
    offset += static_cast<quint32>(png.size());
    data.append(png);
  }
  return dir + data;
}

}  // namespace tabulon
