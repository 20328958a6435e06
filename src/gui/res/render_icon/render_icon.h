#pragma once
// Draws the icon's SVG at one size, and packs PNGs into a Windows icon file.

#include <QByteArray>
#include <QImage>
#include <QList>

class QSvgRenderer;

namespace tabulon {

QImage RenderIcon(QSvgRenderer& svg, int size);

// A .ico whose entries are the given PNG files' bytes (square, 1 to 256 pixels),
// in order. Empty when an entry is not a square picture of such a size.
QByteArray IcoOfPngs(const QList<QByteArray>& pngs);

}  // namespace tabulon
