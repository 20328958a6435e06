#pragma once
// One rendering of the icon for the window and for the installed PNGs, so both
// show the same picture at every size.

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace tabulon {

inline QImage RenderIcon(QSvgRenderer& svg, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  svg.render(&painter);
  painter.end();
  return image;
}

inline constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

}  // namespace tabulon
